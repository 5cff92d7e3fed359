// Level 4: a wide pen; its tutorial hint shows until the level is first won.
#include "engine/data/Registry.hpp"
#include "game/core/Level.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/draw/HintButton.hpp"
#include "game/levels/draw/PenStyle.hpp"
#include "game/levels/draw/TutorialFlag.hpp"

namespace game {

class Level_4 : public Level {
public:
    fr::GameObject* HintTutorial = nullptr;
    fr::GameObject* HintAds = nullptr;

    void Start() override {
        applyPen(Pen::Wide);
        if (TutorialManager::instance) TutorialManager::instance->Hidetutorial();
        bool done = TutorialManager::Tutorial4() != 0;
        if (HintTutorial) HintTutorial->SetActive(!done);
        if (HintAds) HintAds->SetActive(done);
        showHintButton(done);
    }
    void Update() override { watchTutorialFlag(4); }
};

FR_REGISTER(Level_4) {
    t.base<Level>();
    t.field("HintTutorial", &Level_4::HintTutorial).field("HintAds", &Level_4::HintAds);
}

}  // namespace game
