// Level 58: the first wire panel, with its tutorial: until it has been won
// once the level shows its hints and the bar hides the hint button.
#include "engine/data/Registry.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/common/HintButton.hpp"
#include "game/levels/wire/WirePanel.hpp"

namespace game {

class Level_58 : public WirePanel {
public:
    using Wire = WireEnd;

    void Start() override {
        WirePanel::Start();
        bool firstPlay = TutorialManager::Tutorial58() == 0;
        if (Hints) Hints->SetActive(firstPlay);
        showHintButton(!firstPlay);
    }

protected:
    void onWon() override { TutorialManager::SetTutorial(58, 1); }
};

FR_REGISTER(Level_58) { t.base<WirePanel>(); }

}  // namespace game
