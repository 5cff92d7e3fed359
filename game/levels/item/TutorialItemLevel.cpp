#include "game/levels/item/TutorialItemLevel.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/draw/TutorialFlag.hpp"
#include "game/levels/item/ItemMove.hpp"

namespace game {

FR_REGISTER(TutorialItemLevel) {
    t.base<Level>()
        .field("item1", &TutorialItemLevel::item1)
        .field("Pos1", &TutorialItemLevel::Pos1)
        .field("hint1", &TutorialItemLevel::hint1)
        .field("text1", &TutorialItemLevel::text1)
        .field("hintArrow", &TutorialItemLevel::hintArrow)
        .field("swipes", &TutorialItemLevel::swipes)
        .field("btnAction", &TutorialItemLevel::btnAction)
        .field("button1", &TutorialItemLevel::button1)
        .field("HintTutorial", &TutorialItemLevel::HintTutorial)
        .field("HintAds", &TutorialItemLevel::HintAds)
        .field("HintArrowTutorial", &TutorialItemLevel::HintArrowTutorial)
        .field("HintTap1", &TutorialItemLevel::HintTap1);
}

void TutorialItemLevel::Start() {
    applyTutorialLook(TutorialManager::Tutorial(level_) == 0, Hints, HintTutorial, HintAds);
}

void TutorialItemLevel::Update() { watchTutorialFlag(level_); }

}  // namespace game
