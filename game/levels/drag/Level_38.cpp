// Level 38: the stretching drag. Dragging `item` downwards stretches it a
// little on every drag event until the point it carries (`PosItem`) comes
// within reach of `Pos`, which wins. Its decoy and its rope are rows of the
// level file; cutting the rope also switches the level's Swipe off.
#include "engine/data/Registry.hpp"
#include "game/spine/GameController.hpp"
#include "game/levels/common/Clips.hpp"
#include "game/levels/common/Moves.hpp"
#include "game/levels/drag/DragLevel.hpp"

namespace game {

class Level_38 : public DragLevel {
public:
    bool isPlaySound = false;  // the stretch sound played in this hold

    static constexpr float kGrowth = 0.025f;  // y scale added per drag event
    static constexpr float kReach = 0.1f;     // PosItem this close to Pos wins

    void Start() override {
        DragLevel::Start();
        scale_ = item->transform().localScale();
    }

    void Update() override {
        DragLevel::Update();
        // Only the rope cut ends the level outside a drag: its Swipe stops.
        if (isPlay && !stretched_)
            if (auto* s = gameObject()->GetComponent<Swipe>()) s->setEnabled(false);
    }

    void StretchItem() {
        if (isPlay) return;
        if (!isPlaySound) {
            isPlaySound = true;
            playClip(audioClip);
        }
        if (!swipes || !swipes->swipeDown) return;
        // The distance before this event's growth decides.
        if (!beyondReach(planarDistance(PosItem->transform(), Pos->transform()), kReach)) {
            isPlay = true;
            stretched_ = true;
            if (auto* gc = GameController::instance) gc->CheckWin(this);
            return;
        }
        scale_.y += kGrowth;
        item->transform().setLocalScale(scale_);
    }

    void EndStretchItem() { isPlaySound = false; }

private:
    fr::Vec3 scale_{1, 1, 1};  // recorded x and z, the grown y
    bool stretched_ = false;
};

FR_REGISTER(Level_38) {
    t.base<DragLevel>();
    t.required("item", &Level_38::item)
        .required("PosItem", &Level_38::PosItem)
        .required("Pos", &Level_38::Pos)
        .required("swipes", &Level_38::swipes)
        .field("isPlaySound", &Level_38::isPlaySound)
        .handler("DragItem", &Level_38::StretchItem)
        .handler("EndDragItem", &Level_38::EndStretchItem);
}

}  // namespace game
