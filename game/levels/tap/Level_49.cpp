// Level 49: wake Fenn up gently. A tap on the alarm clock shakes it ringing
// and Fenn wakes (a win); the bucket of water dropped on the sleeper soaks
// him (a loss), dropped anywhere else it is back by the wall at once.
#include <functional>
#include <utility>

#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/Level.hpp"
#include "game/levels/common/Clips.hpp"
#include "game/levels/common/Moves.hpp"
#include "game/levels/common/Show.hpp"

namespace game {

class Level_49 : public Level {
public:
    fr::Transform* objTap = nullptr;      // the alarm clock
    fr::GameObject* objBefore = nullptr;  // Fenn asleep
    fr::GameObject* objAfter = nullptr;   // Fenn awake
    fr::Transform* item = nullptr;        // the bucket of water
    fr::Transform* Pos = nullptr;         // the sleeper's head
    fr::Vec3 v{};                         // the bucket's local start
    bool isWin49 = false;
    fr::AudioClip* audioClip = nullptr;

    static constexpr float kSoakReach = 0.86f;
    static constexpr float kWakeDelay = 0.15f;

    void Start() override { v = item->localPosition(); }

    void Vibrate(fr::Transform* target) {
        if (target) shake(*target, 1.0f);
    }

    void VibrateObj(Callback callback) { shakeThen(this, objTap, kWakeDelay, std::move(callback)); }

    void TapObj() {
        if (isWin49) return;
        isWin49 = true;
        HideHint();
        playClip(audioClip);
        fr::Ref<fr::GameObject> before(objBefore), after(objAfter);
        fr::Ref<Level_49> self(this);
        VibrateObj([before, after, self] {
            show(before.get(), false);
            show(after.get(), true);
            if (self && GameController::instance) GameController::instance->CheckWin(self.get());
        });
    }

    void DragItem() {
        if (!isWin49) followPointer(*item);
    }

    void EndDragItem() {
        if (isWin49) return;
        if (beyondReach(planarDistance(*item, *Pos), kSoakReach)) {
            item->setLocalPosition(v);
            return;
        }
        if (GameController::instance) GameController::instance->CheckLose(this);
        isWin49 = true;
    }
};

FR_REGISTER(Level_49) {
    t.base<Level>();
    t.required("objTap", &Level_49::objTap)
        .required("objBefore", &Level_49::objBefore)
        .required("objAfter", &Level_49::objAfter)
        .required("item", &Level_49::item)
        .required("Pos", &Level_49::Pos)
        .field("audioClip", &Level_49::audioClip)
        .handler("TapObj", &Level_49::TapObj)
        .handler("DragItem", &Level_49::DragItem)
        .handler("EndDragItem", &Level_49::EndDragItem);
}

}  // namespace game
