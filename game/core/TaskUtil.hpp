#pragma once
// The delayed action: run this 0.5 s of game time from now, on a component
// that owns the wait. A time of 0 runs on the next frame, never at once; the
// action is dropped when the owner's object is destroyed or deactivated first.
#include <functional>

#include "engine/core/Component.hpp"

namespace game {

class TaskUtil {
public:
    static fr::RoutineHandle Delay(fr::Component* mon, std::function<void()> action, float time);
    static fr::Routine IEDelay(float time, std::function<void()> action);
};

}  // namespace game
