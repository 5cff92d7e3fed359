// Level 18: a stroke that touches a sum marker loses at its release.
#include "engine/data/Registry.hpp"
#include "engine/input/Input.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Level.hpp"
#include "game/levels/draw/PenStyle.hpp"

namespace game {

class Level_18 : public Level {
public:
    fr::GameObject* im1 = nullptr;
    fr::GameObject* im2 = nullptr;

    void Start() override { applyPen(Pen::Wide); }
    void Update() override {
        auto* gc = GameController::instance;
        if (isPlay || !gc || !fr::Input::GetMouseButtonUp(0) || !gc->isSumHintLose) return;
        if (im1) im1->SetActive(false);
        if (gc->isHint && im2) im2->SetActive(false);
        isPlay = true;
        gc->CheckLose();
    }
};

FR_REGISTER(Level_18) {
    t.base<Level>();
    t.field("im1", &Level_18::im1).field("im2", &Level_18::im2);
}

}  // namespace game
