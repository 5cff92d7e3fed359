// Level 5: one gate with two stops, up (Pos1) and down (Pos2); tap buttons
// or drags move it. Tutorial level: the hand shows the first tap.
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/levels/item/ItemMove.hpp"
#include "game/levels/item/TutorialItemLevel.hpp"

namespace game {

class Level_5 : public TutorialItemLevel {
public:
    fr::Transform* Pos2 = nullptr;
    fr::GameObject* button2 = nullptr;
    Level_5() : TutorialItemLevel(5) {}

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
    t.base<TutorialItemLevel>()
        .field("Pos2", &Level_5::Pos2)
        .field("button2", &Level_5::button2)
        .handler("TapItem1", &Level_5::TapItem1)
        .handler("TapItem2", &Level_5::TapItem2)
        .handler("DragItem1", &Level_5::DragItem1);
}

}  // namespace game
