// Level 8: turn the lid. The first drag decides: starting it to the left or
// upwards turns the lid open (a win at the release), to the right or
// downwards screws it tighter (a loss). The spoon and the knife are decoys,
// drop rows of its level file.
#include "engine/data/Registry.hpp"
#include "game/spine/GameController.hpp"
#include "game/levels/drag/DragLevel.hpp"

namespace game {

class Level_8 : public DragLevel {
public:
    bool isKey = false;   // turning open
    bool isKey1 = false;  // turning shut
    bool isRot = false;

    static constexpr float kLidStep = 5;
    static constexpr float kJarStep = 0.2f;

    // The lid (`item`) turns with the drag, the jar (`item1`) a little with it.
    void TurnItem() {
        if (isPlay) return;
        if (swipes) {
            if ((swipes->swipeLeft || swipes->swipeUp) && !isKey1) isKey = true;
            if ((swipes->swipeRight || swipes->swipeDown) && !isKey) isKey1 = true;
        }
        if (isKey) {
            turn(kLidStep, kJarStep);
            isRot = true;
        }
        if (isKey1) {
            turn(-kLidStep, -kJarStep);
            isRot = false;
        }
    }

    void EndTurnItem() {
        if (isPlay) return;
        isKey = false;
        isKey1 = false;
        if (auto* gc = GameController::instance) {
            if (isRot) gc->CheckWin(this);
            else gc->CheckLose(this);
        }
        isPlay = true;
    }

private:
    void turn(float lid, float jar) {
        if (item) item->transform().setLocalRotation(item->transform().localRotation() + lid);
        if (item1) item1->transform().setLocalRotation(item1->transform().localRotation() + jar);
    }
};

FR_REGISTER(Level_8) {
    t.base<DragLevel>();
    t.required("item", &Level_8::item)
        .required("item1", &Level_8::item1)
        .required("item3", &Level_8::item3)
        .required("item4", &Level_8::item4)
        .required("swipes", &Level_8::swipes)
        .handler("DragItem", &Level_8::TurnItem)
        .handler("EndDragItem", &Level_8::EndTurnItem);
}

}  // namespace game
