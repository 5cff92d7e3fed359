// Level 53: pinch the picture to half its size to find the cat hiding at its
// edge. Its tutorial shows the pinch hint until the level is solved once.
#include "engine/data/Registry.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/common/HintButton.hpp"
#include "game/levels/zoom/PinchZoom.hpp"

namespace game {

class Level_53 : public PinchZoom {
public:
    void Start() override {
        PinchZoom::Start();
        bool firstPlay = TutorialManager::Tutorial53() == 0;
        if (Hints) Hints->SetActive(firstPlay);
        showHintButton(!firstPlay);
    }

protected:
    void onSolved() override { TutorialManager::SetTutorial(53, 1); }
};

FR_REGISTER(Level_53) { t.base<PinchZoom>(); }

}  // namespace game
