// Level 6: keeps its pen; its hint overlay shows until the level is first won.
#include "engine/data/Registry.hpp"
#include "game/core/Level.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/draw/HintButton.hpp"
#include "game/levels/draw/TutorialFlag.hpp"

namespace game {

class Level_6 : public Level {
public:
    void Start() override {
        bool done = TutorialManager::Tutorial6() != 0;
        if (Hints) Hints->SetActive(!done);
        showHintButton(done);
    }
    void Update() override { watchTutorialFlag(6); }
};

FR_REGISTER(Level_6) { t.base<Level>(); }

}  // namespace game
