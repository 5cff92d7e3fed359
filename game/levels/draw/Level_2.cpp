// Level 2: the first drawing level, with the tutorial hand along its dots.
#include "engine/data/Registry.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/core/Level.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/draw/HintButton.hpp"
#include "game/levels/draw/PenStyle.hpp"
#include "game/levels/draw/TutorialFlag.hpp"

namespace game {

class Level_2 : public Level {
public:
    void Start() override {
        applyPen(Pen::Thin);
        auto* tm = TutorialManager::instance;
        if (TutorialManager::Tutorial2() != 0) {
            if (tm) tm->Hidetutorial();
            showHintButton(true);
            return;
        }
        showHintButton(false);
        if (!fr::Prefs::HasKey(TutorialManager::TutorialLevel1)) {
            if (tm) tm->CheckTutorialLevel1();
            UseHint();
        }
    }
    void Update() override { watchTutorialFlag(2); }
};

FR_REGISTER(Level_2) { t.base<Level>(); }

}  // namespace game
