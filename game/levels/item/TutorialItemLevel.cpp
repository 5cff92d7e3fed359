#include "game/levels/item/TutorialItemLevel.hpp"

#include "engine/data/Registry.hpp"
#include "game/levels/common/TutorialFlag.hpp"

namespace game {

FR_REGISTER(TutorialItemLevel) {
    t.base<ItemLevel>();
    t.required("HintTutorial", &TutorialItemLevel::HintTutorial).required("HintAds", &TutorialItemLevel::HintAds);
}

void TutorialItemLevel::Start() { showTutorialLook(firstPlay(tutorial), {Hints, HintTutorial}, {HintAds}); }

void TutorialItemLevel::Update() { watchTutorialFlag(tutorial); }

}  // namespace game
