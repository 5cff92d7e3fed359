/*
 * Runs a callback after a wait, as a coroutine started on the owning component.
 */
#include "game/core/TaskUtil.hpp"

namespace game {

// Parameters are taken by value so that the coroutine itself holds the action during the wait.
fr::Routine TaskUtil::IEDelay(float time, std::function<void()> action) {
    co_await fr::WaitSeconds{time};
    if (action) action();
}

fr::RoutineHandle TaskUtil::Delay(fr::Component* mon, std::function<void()> action, float time) {
    if (!mon) return 0;
    return mon->StartCoroutine(IEDelay(time, std::move(action)));
}

}  // namespace game
