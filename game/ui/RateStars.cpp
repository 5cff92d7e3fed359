/*
 * Shows a row of rating stars lit up to the one tapped, and resets them whenever the object is
 * enabled.
 */
#include "game/ui/RateStars.hpp"

#include "engine/data/Registry.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Image.hpp"

namespace game {

FR_REGISTER(RateStars) {
    t.field("stars", &RateStars::stars)
        .field("litSprite", &RateStars::litSprite)
        .field("unlitSprite", &RateStars::unlitSprite)
        .handler("Light", &RateStars::Light);
}

void RateStars::OnEnable() { Light(-1); }

void RateStars::Light(int index) {
    // Index 2 of five stars gives lit_ 3, so stars 0 to 2 light up. Index -1 or 5 gives 0 and
    // unlights them all.
    lit_ = index >= 0 && index < int(stars.size()) ? index + 1 : 0;
    for (int i = 0; i < int(stars.size()); ++i) {
        fr::Image* star = stars[size_t(i)];
        if (!star) continue;
        const bool on = i < lit_;
        star->sprite = on ? litSprite : unlitSprite;
        // The star just tapped pops a little.
        if (on && i == index) {
            fr::Transform& t = star->transform();
            // A quick second tap ends the earlier pop first, so two tweens do not fight over the
            // scale.
            fr::tw::Kill(&t);
            t.setLocalScale({1.25f, 1.25f, 1});
            fr::tw::Scale(t, fr::Vec3{1, 1, 1}, 0.2f);
        }
    }
}

}  // namespace game
