// Level 3: the first drag level. Its pot and curtains are rows of its file;
// its own rule is the tutorial: the hint shows until the level is won once,
// and the bar's hint button only afterwards.
#include "engine/data/Registry.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/common/TutorialFlag.hpp"
#include "game/levels/drag/DragLevel.hpp"

namespace game {

class Level_3 : public DragLevel {
public:
    void Start() override {
        DragLevel::Start();
        bool first = firstPlay(3);
        showTutorialLook(first, {Hints});
        if (first && TutorialManager::instance) TutorialManager::instance->Hidetutorial();
    }

    void Update() override {
        DragLevel::Update();
        watchTutorialFlag(3);
    }
};

FR_REGISTER(Level_3) { t.base<DragLevel>(); }

}  // namespace game
