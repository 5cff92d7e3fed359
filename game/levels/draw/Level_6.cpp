// Level 6: keeps its pen; its hint overlay shows until the level is first won.
#include "engine/data/Registry.hpp"
#include "game/levels/common/TutorialFlag.hpp"
#include "game/levels/draw/DrawLevel.hpp"

namespace game {

class Level_6 : public DrawLevel {
public:
    Level_6() : DrawLevel(6) {}

    void Start() override {
        DrawLevel::Start();
        showTutorialLook(firstPlay(6), {Hints});
    }
    void Update() override { watchTutorialFlag(6); }
};

FR_REGISTER(Level_6) { t.base<DrawLevel>(); }

}  // namespace game
