// Level 1: the first level of all. One pin to pull (tap it or drag it right);
// the tutorial hand shows the tap on a first play.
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

class Level_1 : public Level {
public:
    fr::Transform* item1 = nullptr;
    fr::Transform* Pos1 = nullptr;
    fr::Image* hint1 = nullptr;
    fr::Text* text1 = nullptr;
    fr::GameObject* hintArrow = nullptr;
    Swipes* swipes = nullptr;
    fr::AudioClip* btnAction = nullptr;
    bool isPlaySound = false;
    fr::GameObject* button1 = nullptr;
    fr::GameObject* HintTutorial = nullptr;
    fr::GameObject* HintAds = nullptr;
    fr::GameObject* HintArrowTutorial = nullptr;
    fr::GameObject* HintTap1 = nullptr;

    void Start() override {
        applyTutorialLook(TutorialManager::Tutorial1() == 0, Hints, HintTutorial, HintAds);
    }
    void Update() override { watchTutorialFlag(1); }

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
    t.base<Level>()
        .field("item1", &Level_1::item1)
        .field("Pos1", &Level_1::Pos1)
        .field("hint1", &Level_1::hint1)
        .field("text1", &Level_1::text1)
        .field("hintArrow", &Level_1::hintArrow)
        .field("swipes", &Level_1::swipes)
        .field("btnAction", &Level_1::btnAction)
        .field("button1", &Level_1::button1)
        .field("HintTutorial", &Level_1::HintTutorial)
        .field("HintAds", &Level_1::HintAds)
        .field("HintArrowTutorial", &Level_1::HintArrowTutorial)
        .field("HintTap1", &Level_1::HintTap1)
        .handler("TapItem1", &Level_1::TapItem1)
        .handler("DragItem1", &Level_1::DragItem1);
}

}  // namespace game
