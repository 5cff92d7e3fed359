// Level 18: a stroke that touches a sum marker loses at its release.
#include "engine/data/Registry.hpp"
#include "game/spine/GameController.hpp"
#include "game/levels/common/Show.hpp"
#include "game/levels/draw/DrawLevel.hpp"

namespace game {

class Level_18 : public DrawLevel {
public:
    fr::GameObject* im1 = nullptr;
    fr::GameObject* im2 = nullptr;

    Level_18() : DrawLevel(18) {}

protected:
    bool losesAtRelease(const GameController& gc) const override { return gc.isSumHintLose; }
    void showLoss(const GameController& gc) override {
        show(im1, false);
        if (gc.isHint) show(im2, false);
    }
};

FR_REGISTER(Level_18) {
    t.base<DrawLevel>();
    t.required("im1", &Level_18::im1).required("im2", &Level_18::im2);
}

}  // namespace game
