/*
 * Carries out the parts of an item move: the slide as a tween, the dimming and the click. The end
 * callback hangs on the tween, so without an item or a target it does not run, while badge, label
 * and arrow still change. The click latch belongs to the caller, who must clear it before another
 * click can sound.
 */
#include "game/levels/item/ItemMove.hpp"

#include "engine/tween/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/levels/common/Clips.hpp"
#include "game/levels/common/Show.hpp"

namespace game {

namespace {
constexpr float kDimmed = 0.35f;
constexpr float kDimSeconds = 0.2f;
}  // namespace

void dimHint(fr::Component* fadeable) {
    if (fadeable) fr::tw::Fade(fadeable, kDimmed, kDimSeconds);
}

void dimHint(fr::GameObject* go) {
    if (go) fr::tw::Fade(go, kDimmed, kDimSeconds);
}

void playItemClick(bool& latch, fr::AudioClip* clip) {
    if (latch) return;
    latch = true;
    playClip(clip);
}

void startItemMove(const ItemMove& m) {
    if (m.item && m.target) {
        fr::Transform& t = *m.item;
        // Read once, so the slide does not follow a target that moves later.
        fr::Vec3 to = m.target->position();
        std::shared_ptr<fr::Tween> tween;
        switch (m.slide) {
            case Slide::X:
                tween = fr::tw::MoveX(t, to.x, m.seconds);
                break;
            case Slide::Y:
                tween = fr::tw::MoveY(t, to.y, m.seconds);
                break;
            case Slide::XY:
                // Keeps the item's own depth: from z 5 to a target at (2, 3, 0) it ends at (2, 3,
                // 5).
                tween = fr::tw::Move(t, {to.x, to.y, t.position().z}, m.seconds);
                break;
        }
        if (tween && m.onEnd) tween->OnComplete(m.onEnd);
    }
    dimHint(m.hint);
    dimHint(m.text);
    show(m.arrow, true);
}

}  // namespace game
