// Level 46: dry the washing. The rain cloud over the line is dragged out of
// the way: far enough from where it hung it blows off and the sun dries the
// washing (a win); a short drag springs back with the fail sound. The sun is
// a decoy that will not be moved, and the umbrella only opens and shuts.
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/Level.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/levels/common/Clips.hpp"
#include "game/levels/common/Moves.hpp"
#include "game/levels/common/Show.hpp"

namespace game {

class Level_46 : public Level {
public:
    fr::GameObject* objDrag = nullptr;  // the rain cloud
    fr::GameObject* Open = nullptr;     // the umbrella shut, tapped to open it
    fr::GameObject* Close = nullptr;    // the umbrella open, tapped to shut it
    fr::GameObject* item1 = nullptr;    // the sun, a decoy
    fr::Vec2 posDefault{};              // the cloud's local x, y at the start
    fr::Vec2 v1{};                      // the sun's world x, y at the start
    fr::AudioClip* audioClip = nullptr;

    static constexpr float kAway = 75;  // units of the cloud's parent
    static constexpr float kWinDelay = 0.15f;
    static constexpr float kSpringBack = 0.25f;

    void Start() override {
        posDefault = objDrag->transform().localPosition().xy();
        v1 = item1->transform().position().xy();
    }

    void TapOpen() { swing(Open, Close); }
    void TapClose() { swing(Close, Open); }

    void DragItem() {
        if (!isPlay) followPointerFlat(objDrag->transform());
    }

    void EndDragItemNotTarget() {
        if (isPlay) return;
        fr::Transform& cloud = objDrag->transform();
        if (!withinReach(fr::Vec2::distance(cloud.localPosition().xy(), posDefault), kAway)) {
            objDrag->SetPointerEventsEnabled(false);
            objDrag->SetActive(false);
            HideHint();
            isPlay = true;
            fr::Ref<Level_46> self(this);
            TaskUtil::Delay(
                this,
                [self] {
                    if (self && GameController::instance) GameController::instance->CheckWin(self.get());
                },
                kWinDelay);
            return;
        }
        playFail();
        fr::tw::LocalMove(cloud, fr::Vec3{posDefault.x, posDefault.y, 0}, kSpringBack);
    }

    void DragItem1() {
        if (!isPlay) followPointerFlat(item1->transform());
    }

    void EndDragItem1() {
        if (isPlay) return;
        playFail();
        item1->transform().setPosition({v1.x, v1.y, 0});
    }

private:
    void swing(fr::GameObject* from, fr::GameObject* to) {
        if (isPlay) return;
        playClip(audioClip);
        show(from, false);
        show(to, true);
    }
};

FR_REGISTER(Level_46) {
    t.base<Level>();
    t.required("objDrag", &Level_46::objDrag)
        .required("Open", &Level_46::Open)
        .required("Close", &Level_46::Close)
        .required("item1", &Level_46::item1)
        .field("audioClip", &Level_46::audioClip)
        .handler("TapOpen", &Level_46::TapOpen)
        .handler("TapClose", &Level_46::TapClose)
        .handler("DragItem", &Level_46::DragItem)
        .handler("EndDragItemNotTarget", &Level_46::EndDragItemNotTarget)
        .handler("DragItem1", &Level_46::DragItem1)
        .handler("EndDragItem1", &Level_46::EndDragItem1);
}

}  // namespace game
