// Level 1: the first level of all. One pin to pull (tap it or drag it right);
// the tutorial hand shows the tap on a first play.
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/levels/item/ItemMove.hpp"
#include "game/levels/item/TutorialItemLevel.hpp"

namespace game {

class Level_1 : public TutorialItemLevel {
public:
    Level_1() : TutorialItemLevel(1) {}

    void TapItem1() {
        if (isPlay) return;
        show(button1, false);
        pull(0.5f);
    }
    void DragItem1() {
        if (isPlay || !swipes || !swipes->swipeRight) return;
        pull(0.35f);
    }

private:
    void pull(float seconds) {
        playItemClick(isPlaySound, btnAction);
        // The click latch stays set: one click per level.
        startItemMove({item1, Pos1, Slide::X, seconds, hint1, text1, hintArrow,
                       [this] { if (item1) item1->gameObject()->SetActive(false); }});
        show(HintArrowTutorial, true);
        show(HintTap1, false);
    }
};

FR_REGISTER(Level_1) {
    t.base<TutorialItemLevel>()
        .handler("TapItem1", &Level_1::TapItem1)
        .handler("DragItem1", &Level_1::DragItem1);
}

}  // namespace game
