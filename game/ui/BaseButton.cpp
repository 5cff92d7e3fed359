/*
 * Plays the press animation and runs the button's action when it ends. A press stores the current
 * scale, grows the object, then shrinks it back, and only the shrink's completion invokes the
 * callback. One flag spans the whole sequence: it blocks further presses and tells the disable
 * path that there is a scale to restore.
 */
#include "game/ui/BaseButton.hpp"

#include "engine/data/Registry.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/sound/SoundManager.hpp"

namespace game {

FR_REGISTER(BaseButton) {
    t.field("completedAnimCallback", &BaseButton::completedAnimCallback)
        .field("percentScale", &BaseButton::percentScale)
        .field("isSound", &BaseButton::isSound)
        .handler("ButtonClick", &BaseButton::ButtonClick);
}

void BaseButton::ButtonClick() {
    if (isAnimRun) return;
    if (isSound && SoundManager::instance) SoundManager::instance->PlayAudioClip(SoundManager::instance->mainButton);
    isAnimRun = true;
    fr::Transform& t = transform();
    restScale_ = t.localScale();
    fr::Vec3 rest = restScale_;
    // At 110 percent, k is 1.1, so a scale of 2 peaks at 2.2.
    float k = percentScale / 100.0f;
    fr::Ref<BaseButton> self(this);
    auto grow = fr::tw::Scale(t, fr::Vec3{rest.x * k, rest.y * k, 0}, 0.05f);
    grow->OnComplete([self, rest] {
        if (!self) return;
        auto shrink = fr::tw::Scale(self->transform(), rest, 0.05f);
        shrink->OnComplete([self] {
            if (!self) return;
            // Cleared before the action runs, so if the action hides this button, OnDisable finds
            // nothing to undo.
            self->isAnimRun = false;
            self->completedAnimCallback.Invoke(self->gameObject());
        });
    });
}

// A button hidden mid-press comes back at its size and pressable; its
// action is dropped with the object.
void BaseButton::OnDisable() {
    // Without a press under way restScale_ may still hold its default of 1, and restoring it would
    // resize an untouched button.
    if (!isAnimRun) return;
    fr::tw::Kill(&transform());
    transform().setLocalScale(restScale_);
    isAnimRun = false;
}

}  // namespace game
