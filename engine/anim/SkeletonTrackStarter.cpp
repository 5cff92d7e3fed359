/*
 * On start, sets the named animation on the chosen track of the object's SkeletonAnimation,
 * calling Initialize before touching its state; without that component or a name it does nothing.
 */
#include "engine/anim/SkeletonTrackStarter.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/data/Registry.hpp"

namespace fr {

FR_REGISTER(SkeletonTrackStarter) {
    t.field("track", &SkeletonTrackStarter::track)
        .field("animation", &SkeletonTrackStarter::animation)
        .field("loop", &SkeletonTrackStarter::loop);
}

void SkeletonTrackStarter::Start() {
    if (auto* s = gameObject()->GetComponent<SkeletonAnimation>(); s && !animation.empty()) {
        s->Initialize();
        s->state().SetAnimation(track, animation, loop);
    }
}

}  // namespace fr
