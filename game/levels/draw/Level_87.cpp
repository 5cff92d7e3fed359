// Level 87: the link cut by a swipe. Once the level's Swipe has latched a
// moved finger, the first frame the pointer is over the link (an object
// tagged "link") cuts it and wins, whether or not the finger is still down.
#include "engine/data/Registry.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/Swipe.hpp"
#include "game/levels/common/RopeCut.hpp"
#include "game/levels/common/Show.hpp"
#include "game/levels/draw/DrawLevel.hpp"

namespace game {

class Level_87 : public DrawLevel {
public:
    Swipe* swipe = nullptr;
    fr::GameObject* before = nullptr;
    fr::GameObject* after = nullptr;

    Level_87() : DrawLevel(87) {}

    void Update() override {
        // A level already decided (a wrong rope cut first) cuts nothing more.
        auto* gc = GameController::instance;
        if (isItem || isPlay || (gc && gc->decided()) || !cutRopeUnderPointer(swipe)) return;
        show(before, false);
        show(after, true);
        isItem = true;
        if (gc) gc->CheckWin(this);
    }
};

FR_REGISTER(Level_87) {
    t.base<DrawLevel>();
    t.required("swipe", &Level_87::swipe).required("before", &Level_87::before).required("after", &Level_87::after);
}

}  // namespace game
