// Level 8: turn the lid. The first drag decides: starting it to the left or
// upwards turns the lid open (a win at the release), to the right or
// downwards screws it tighter (a loss). The spoon and the knife are decoys.
#include "engine/data/Registry.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Level.hpp"
#include "game/core/Swipe.hpp"
#include "game/levels/drag/LevelMoves.hpp"

namespace game {

class Level_8 : public Level {
public:
    fr::Transform* item = nullptr;   // the lid, turned by the drag
    fr::Transform* item1 = nullptr;  // the jar, turning a little with it
    fr::Transform* item3 = nullptr;  // decoys
    fr::Transform* item4 = nullptr;
    Swipes* swipes = nullptr;
    bool isKey = false;   // turning open
    bool isKey1 = false;  // turning shut
    bool isRot = false;

    static constexpr float kLidStep = 5;
    static constexpr float kJarStep = 0.2f;

    void Start() override {
        if (item3) start3_ = StartRecord::local(*item3, true);
        if (item4) start4_ = StartRecord::local(*item4, true);
    }

    void DragItem() {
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

    void EndDragItem() {
        if (isPlay) return;
        isKey = false;
        isKey1 = false;
        if (auto* gc = GameController::instance) {
            if (isRot) gc->CheckWin();
            else gc->CheckLose();
        }
        isPlay = true;
    }

    void DragItem3() { follow(item3); }
    void EndDragItem3() { decoyBack(item3, start3_); }
    void DragItem4() { follow(item4); }
    void EndDragItem4() { decoyBack(item4, start4_); }

private:
    void turn(float lid, float jar) {
        if (item) item->setLocalRotation(item->localRotation() + lid);
        if (item1) item1->setLocalRotation(item1->localRotation() + jar);
    }
    void follow(fr::Transform* t) {
        if (!isPlay && t) followPointer(*t);
    }
    void decoyBack(fr::Transform* t, const StartRecord& start) {
        if (isPlay || !t) return;
        start.restore(*t);
        playFail();
    }

    StartRecord start3_, start4_;
};

FR_REGISTER(Level_8) {
    t.base<Level>();
    t.required("item", &Level_8::item)
        .required("item1", &Level_8::item1)
        .required("item3", &Level_8::item3)
        .required("item4", &Level_8::item4)
        .required("swipes", &Level_8::swipes)
        .handler("DragItem", &Level_8::DragItem)
        .handler("EndDragItem", &Level_8::EndDragItem)
        .handler("DragItem3", &Level_8::DragItem3)
        .handler("EndDragItem3", &Level_8::EndDragItem3)
        .handler("DragItem4", &Level_8::DragItem4)
        .handler("EndDragItem4", &Level_8::EndDragItem4);
}

}  // namespace game
