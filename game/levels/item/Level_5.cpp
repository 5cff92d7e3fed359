// Level 5: one gate with two stops, up (Pos1) and down (Pos2); tap buttons
// or drags move it. Tutorial level: the hand shows the first tap.
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Level.hpp"
#include "game/core/Swipe.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/draw/TutorialFlag.hpp"
#include "game/levels/item/ItemMove.hpp"

namespace game {

class Level_5 : public Level {
public:
    fr::Transform* item1 = nullptr;
    fr::Transform* Pos1 = nullptr;
    fr::Transform* Pos2 = nullptr;
    fr::Image* hint1 = nullptr;
    fr::Text* text1 = nullptr;
    fr::GameObject* hintArrow = nullptr;
    Swipes* swipes = nullptr;
    fr::AudioClip* btnAction = nullptr;
    bool isPlaySound = false;
    fr::GameObject* button1 = nullptr;
    fr::GameObject* button2 = nullptr;
    fr::GameObject* HintTutorial = nullptr;
    fr::GameObject* HintAds = nullptr;
    fr::GameObject* HintArrowTutorial = nullptr;
    fr::GameObject* HintTap1 = nullptr;

    void Start() override {
        applyTutorialLook(TutorialManager::Tutorial5() == 0, Hints, HintTutorial, HintAds);
    }
    void Update() override { watchTutorialFlag(5); }

    void TapItem1() {
        if (isPlay) return;
        move(Pos1, 0.5f, true);
        show(button1, false);
        show(button2, true);
    }
    void TapItem2() {
        if (isPlay) return;
        move(Pos2, 0.35f, false);
        show(button1, true);
        show(button2, false);
    }
    void DragItem1() {
        if (isPlay || !swipes) return;
        if (swipes->swipeUp) move(Pos1, 0.35f, true);
        if (swipes->swipeDown) move(Pos2, 0.35f, false);
    }

private:
    void move(fr::Transform* stop, float seconds, bool up) {
        // The gate rests at its stop; the click latch stays set (one click per level).
        playItemClick(isPlaySound, btnAction);
        startItemMove({item1, stop, Slide::Y, seconds, hint1, text1, hintArrow, nullptr});
        show(HintTap1, false);
        if (up) show(HintArrowTutorial, true);
    }
};

FR_REGISTER(Level_5) {
    t.base<Level>()
        .field("item1", &Level_5::item1)
        .field("Pos1", &Level_5::Pos1)
        .field("Pos2", &Level_5::Pos2)
        .field("hint1", &Level_5::hint1)
        .field("text1", &Level_5::text1)
        .field("hintArrow", &Level_5::hintArrow)
        .field("swipes", &Level_5::swipes)
        .field("btnAction", &Level_5::btnAction)
        .field("button1", &Level_5::button1)
        .field("button2", &Level_5::button2)
        .field("HintTutorial", &Level_5::HintTutorial)
        .field("HintAds", &Level_5::HintAds)
        .field("HintArrowTutorial", &Level_5::HintArrowTutorial)
        .field("HintTap1", &Level_5::HintTap1)
        .handler("TapItem1", &Level_5::TapItem1)
        .handler("TapItem2", &Level_5::TapItem2)
        .handler("DragItem1", &Level_5::DragItem1);
}

}  // namespace game
