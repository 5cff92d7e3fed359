// Level 2: the first drawing level, with the tutorial hand along its dots.
#include "engine/data/Registry.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/common/HintButton.hpp"
#include "game/levels/common/TutorialFlag.hpp"
#include "game/levels/draw/DrawLevel.hpp"

namespace game {

class Level_2 : public DrawLevel {
public:
    Level_2() : DrawLevel(2) {}

    void Start() override {
        // The base step comes first because it applies the table's thin pen to the controller.
        DrawLevel::Start();
        auto* tm = TutorialManager::instance;
        if (!firstPlay(2)) {
            if (tm) tm->Hidetutorial();
            showHintButton(true);
            return;
        }
        // On a first play the button stays hidden; the hint itself is used below, unless the
        // tutorial key is already stored.
        showHintButton(false);
        if (!fr::Prefs::HasKey(TutorialManager::TutorialLevel1)) {
            if (tm) tm->CheckTutorialLevel1();
            UseHint();
        }
    }
    // Replaces DrawLevel::Update without calling it, so losesAtRelease is not asked in this level.
    void Update() override { watchTutorialFlag(2); }
};

FR_REGISTER(Level_2) { t.base<DrawLevel>(); }

}  // namespace game
