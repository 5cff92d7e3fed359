/*
 * Passes a component's enable changes and coroutine calls on to the World.
 */
#include "engine/core/Component.hpp"

#include "engine/core/World.hpp"

namespace fr {

void Component::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // The new flag is already stored, but nothing is delivered for a component that is detached,
    // inactive or not yet awoken.
    if (!go_ || !go_->activeInHierarchy() || !awoken_) return;
    if (e) World::get().deliverEnable(this);
    else World::get().deliverDisable(this);
}

RoutineHandle Component::StartCoroutine(Routine r) { return World::get().startRoutine(this, std::move(r)); }
void Component::StopCoroutine(RoutineHandle h) { World::get().stopRoutine(h); }
void Component::StopAllCoroutines() { World::get().stopRoutinesOf(this); }

}  // namespace fr
