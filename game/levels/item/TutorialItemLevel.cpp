/*
 * Registers the shared tutorial base and uses its flag number both to choose the opening hints and
 * to watch the flag each frame.
 */
#include "game/levels/item/TutorialItemLevel.hpp"

#include "engine/data/Registry.hpp"
#include "game/levels/common/TutorialFlag.hpp"

namespace game {

FR_REGISTER(TutorialItemLevel) {
    t.base<ItemLevel>();
    t.required("HintTutorial", &TutorialItemLevel::HintTutorial).required("HintAds", &TutorialItemLevel::HintAds);
    // Rejects the bare type, whose tutorial stays 0; Level_1 and Level_5 pass 1 and 5 through
    // their constructors.
    t.check([](const TutorialItemLevel& l) -> std::optional<fr::Problem> {
        if (l.tutorial > 0) return std::nullopt;
        return fr::Problem{"type", "a tutorial item level is written as its Level_N type, which names its flag"};
    });
}

void TutorialItemLevel::Start() { showTutorialLook(firstPlay(tutorial), {Hints, HintTutorial}, {HintAds}); }

void TutorialItemLevel::Update() { watchTutorialFlag(tutorial); }

}  // namespace game
