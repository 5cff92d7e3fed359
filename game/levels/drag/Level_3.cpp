// Level 3: the first drag level. The pot hides the key: dragging it away from
// where it stands wins, dropping it back on its spot sends it home with the
// fail sound. Its tutorial shows the hint until the level is won once.
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Level.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/drag/LevelMoves.hpp"
#include "game/levels/draw/HintButton.hpp"
#include "game/levels/draw/TutorialFlag.hpp"

namespace game {

class Level_3 : public Level {
public:
    fr::Transform* item = nullptr;
    fr::Transform* Pos = nullptr;
    fr::GameObject* Obj1 = nullptr;
    fr::GameObject* Obj2 = nullptr;
    fr::AudioClip* audioClip = nullptr;

    static constexpr float kReach = 1.2f;

    void Start() override {
        if (item) start_ = StartRecord::world(*item);
        if (TutorialManager::Tutorial3() != 0) {
            if (Hints) Hints->SetActive(false);
            showHintButton(true);
        } else {
            if (Hints) Hints->SetActive(true);
            showHintButton(false);
            if (TutorialManager::instance) TutorialManager::instance->Hidetutorial();
        }
    }

    void Update() override { watchTutorialFlag(3); }

    void DragItem() {
        if (isPlay || !item) return;
        followPointer(*item);
    }

    void EndDragItem() {
        if (isPlay || !item || !Pos) return;
        if (withinReach(*item, *Pos, kReach)) {
            playFail();
            start_.restore(*item);
            return;
        }
        isPlay = true;
        if (GameController::instance) GameController::instance->CheckWin();
    }

    void TapItem() { toggle(false); }
    void TapItem1() { toggle(true); }

private:
    void toggle(bool showFirst) {
        if (isPlay) return;
        playClip(audioClip);
        if (Obj1) Obj1->SetActive(showFirst);
        if (Obj2) Obj2->SetActive(!showFirst);
    }

    StartRecord start_;
};

FR_REGISTER(Level_3) {
    t.base<Level>();
    t.required("item", &Level_3::item)
        .required("Pos", &Level_3::Pos)
        .field("Obj1", &Level_3::Obj1)
        .field("Obj2", &Level_3::Obj2)
        .field("audioClip", &Level_3::audioClip)
        .handler("DragItem", &Level_3::DragItem)
        .handler("EndDragItem", &Level_3::EndDragItem)
        .handler("TapItem", &Level_3::TapItem)
        .handler("TapItem1", &Level_3::TapItem1);
}

}  // namespace game
