// Level 4: a wide pen; its tutorial hint shows until the level is first won.
#include "engine/data/Registry.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/common/TutorialFlag.hpp"
#include "game/levels/draw/DrawLevel.hpp"

namespace game {

class Level_4 : public DrawLevel {
public:
    fr::GameObject* HintTutorial = nullptr;
    fr::GameObject* HintAds = nullptr;

    Level_4() : DrawLevel(4) {}

    void Start() override {
        DrawLevel::Start();
        if (TutorialManager::instance) TutorialManager::instance->Hidetutorial();
        showTutorialLook(firstPlay(4), {HintTutorial}, {HintAds});
    }
    void Update() override { watchTutorialFlag(4); }
};

FR_REGISTER(Level_4) {
    t.base<DrawLevel>();
    t.required("HintTutorial", &Level_4::HintTutorial).required("HintAds", &Level_4::HintAds);
}

}  // namespace game
