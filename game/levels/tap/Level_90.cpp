// Level 90: open the treasure chest. Its key hangs high in the tree: a tap
// shakes the tree and the key drops to the grass, where it can be picked up
// and dragged to the chest's lock (a win); dropped anywhere else it slides
// back. Before the tree is shaken there is no key to drag. The bush only
// rustles.
#include <functional>
#include <utility>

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

class Level_90 : public Level {
public:
    fr::Transform* objTap = nullptr;       // the tree
    fr::Transform* key = nullptr;          // the key hanging in it
    fr::Transform* posKeyAfter = nullptr;  // where the key lands
    fr::GameObject* objDrag = nullptr;     // the key on the grass, to drag
    fr::Vec2 posDefault{};                 // its local x, y at the start
    fr::Transform* target = nullptr;       // the chest's lock
    float offsetF = 0.6f;                  // the lock's reach, world units
    fr::GameObject* before = nullptr;      // the chest shut
    fr::GameObject* after = nullptr;       // the chest open
    fr::GameObject* hint_1 = nullptr;
    fr::GameObject* hint_2 = nullptr;
    bool isTap = false;
    bool isWin90 = false;
    fr::Transform* item = nullptr;        // the bush
    fr::AudioClip* audioClip = nullptr;   // the key falling
    fr::AudioClip* audioClip1 = nullptr;  // the tree shaking
    fr::AudioClip* audioClip2 = nullptr;  // the bush rustling

    static constexpr float kTreeDelay = 0.5f;
    static constexpr float kKeyFall = 0.75f;
    static constexpr float kHintDelay = 0.25f;
    static constexpr float kSlideBack = 0.25f;

    void Start() override { posDefault = objDrag->transform().localPosition().xy(); }

    void Vibrate(fr::Transform* t) {
        if (t) shake(*t, 1.0f);
    }

    void VibrateTree(Callback callback) {
        playClip(audioClip1);
        shakeThen(this, objTap, kTreeDelay, std::move(callback));
    }

    void TapTree() {
        if (isTap) return;
        isTap = true;
        show(hint_1, false);
        fr::Ref<Level_90> self(this);
        VibrateTree([self] {
            if (self) self->dropKey();
        });
    }

    void TapItem() {
        if (isPlay || !item) return;
        Vibrate(item);
        playClip(audioClip2);
    }

    void Drag() {
        if (!isWin90) followPointerFlat(objDrag->transform());
    }

    void EndDrag() {
        if (isWin90) return;
        fr::Transform& t = objDrag->transform();
        if (withinReach(t, *target, offsetF)) {
            isWin90 = true;
            objDrag->SetPointerEventsEnabled(false);
            HideHint();
            show(before, false);
            show(after, true);
            if (GameController::instance) GameController::instance->CheckWin(this);
            return;
        }
        fr::tw::LocalMove(t, fr::Vec3{posDefault.x, posDefault.y, 0}, kSlideBack);
    }

private:
    void dropKey() {
        playClip(audioClip);
        fr::Ref<Level_90> self(this);
        fr::tw::LocalMove(*key, posKeyAfter->localPosition(), kKeyFall)->OnComplete([self] {
            if (!self) return;
            fr::Ref<fr::GameObject> hint(self->hint_2);
            TaskUtil::Delay(
                self.get(),
                [hint] {
                    if (hint) hint->SetActive(true);
                },
                kHintDelay);
            self->key->gameObject()->SetActive(false);
            self->objDrag->SetActive(true);
        });
    }
};

FR_REGISTER(Level_90) {
    t.base<Level>();
    t.required("objTap", &Level_90::objTap)
        .required("key", &Level_90::key)
        .required("posKeyAfter", &Level_90::posKeyAfter)
        .required("objDrag", &Level_90::objDrag)
        .required("target", &Level_90::target)
        .field("offsetF", &Level_90::offsetF)
        .required("before", &Level_90::before)
        .required("after", &Level_90::after)
        .field("hint_1", &Level_90::hint_1)
        .field("hint_2", &Level_90::hint_2)
        .field("item", &Level_90::item)
        .field("audioClip", &Level_90::audioClip)
        .field("audioClip1", &Level_90::audioClip1)
        .field("audioClip2", &Level_90::audioClip2)
        .handler("TapTree", &Level_90::TapTree)
        .handler("TapItem", &Level_90::TapItem)
        .handler("Drag", &Level_90::Drag)
        .handler("EndDrag", &Level_90::EndDrag);
}

}  // namespace game
