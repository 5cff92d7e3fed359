// Level 10: bring the key to the chest's lock. A drop within 0.86 of the
// lock snaps the key in and wins; a drop within 1.2 of the pond loses the
// key; anywhere else it goes back without a sound. Tapping the frog
// wobbles it.
#include "engine/data/Registry.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/core/GameController.hpp"
#include "game/core/Level.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/levels/drag/LevelMoves.hpp"

namespace game {

class Level_10 : public Level {
public:
    fr::Transform* item = nullptr;      // the key
    fr::Transform* item1 = nullptr;     // the frog
    fr::Transform* Pos = nullptr;       // the lock
    fr::Transform* Pos1 = nullptr;      // where the key rests in the lock
    fr::Transform* Pos2 = nullptr;      // Pos's place once it rides on the key
    fr::Transform* PosOther = nullptr;  // the pond
    bool isItem1 = false;
    bool isItem2 = false;

    static constexpr float kLockReach = 0.86f;
    static constexpr float kPondReach = 1.2f;
    static constexpr float kSettle = 0.25f;

    void Start() override {
        if (item) start_ = StartRecord::local(*item);
    }

    void DragItem() {
        if (!isPlay && item) followPointer(*item);
    }

    void EndDragItem() {
        if (isPlay || !item) return;
        if (Pos && withinReach(*item, *Pos, kLockReach)) isItem1 = true;
        if (PosOther && withinReach(*item, *PosOther, kPondReach)) isItem2 = true;
        if (isItem1) {
            if (Pos) {
                Pos->SetParent(item, true);
                if (Pos2) Pos->setLocalPosition(Pos2->localPosition());
            }
            if (Pos1) fr::tw::Move(*item, Pos1->position(), kSettle);
            TaskUtil::Delay(this, [this] { decide(true); }, kSettle);
        }
        if (isItem2) TaskUtil::Delay(this, [this] { decide(false); }, kSettle);
        if (!isItem1 && !isItem2) start_.restore(*item);
    }

    void TapItem() {
        if (!isPlay && item1) shake(*item1, 0.75f);
    }

private:
    void decide(bool won) {
        isPlay = true;
        auto* gc = GameController::instance;
        if (!gc) return;
        if (won) gc->CheckWin();
        else gc->CheckLose();
    }

    StartRecord start_;
};

FR_REGISTER(Level_10) {
    t.base<Level>();
    t.required("item", &Level_10::item)
        .required("item1", &Level_10::item1)
        .required("Pos", &Level_10::Pos)
        .required("Pos1", &Level_10::Pos1)
        .required("Pos2", &Level_10::Pos2)
        .required("PosOther", &Level_10::PosOther)
        .handler("DragItem", &Level_10::DragItem)
        .handler("EndDragItem", &Level_10::EndDragItem)
        .handler("TapItem", &Level_10::TapItem);
}

}  // namespace game
