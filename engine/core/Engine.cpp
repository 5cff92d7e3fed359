#include "engine/core/Engine.hpp"

#include <cstdlib>
#include <vector>

#include "engine/core/App.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/Tween.hpp"

namespace fr {

namespace {
// Everything the engine holds hangs from here.
struct Owner {
    std::size_t used = 0;
    std::vector<std::size_t> order;  // slots in the order their states were made
    std::recursive_mutex mutex;
};
Owner& owner() {
    static Owner* o = new Owner();  // outlives every static destructor that may still ask for state
    return *o;
}
}  // namespace

std::size_t Engine::newSlot() {
    Owner& o = owner();
    std::lock_guard lock(o.mutex);
    if (o.used == kSlots) {
        log::err("engine: more than ", kSlots, " kinds of state");
        std::abort();
    }
    return o.used++;
}

std::recursive_mutex& Engine::makeMutex() { return owner().mutex; }
void Engine::made(std::size_t id) { owner().order.push_back(id); }

void Engine::drop(bool all) {
    Owner& o = owner();
    std::lock_guard lock(o.mutex);
    // Newest first: a state may use the ones made before it while it goes.
    // Those that every other state may use go in a second round.
    for (bool lastRound : {false, true}) {
        for (std::size_t i = o.order.size(); i-- > 0;) {
            Slot& s = slots_[o.order[i]];
            if ((!all && s.keptOnReset) || s.droppedLast != lastRound) continue;
            void* p = s.ptr.exchange(nullptr, std::memory_order_acq_rel);
            if (p) s.drop(p);
            o.order.erase(o.order.begin() + std::ptrdiff_t(i));
        }
    }
}

bool Engine::start() { return app::startServices(); }

int Engine::shutdown() {
    World::shutdown();  // the scene goes first, while the services it uses still run
    app::stopServices();
    const int exitCode = app::exitCode();
    drop(true);
    return exitCode;
}

void Engine::reset() {
    TweenManager::get().KillAll();
    World::reset();
    TweenManager::get().update(0);  // drops the killed ones
    drop(false);                    // input, caches
}

}  // namespace fr
