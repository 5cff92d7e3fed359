#pragma once
// The one owner of the engine's state. Each service keeps what it holds in a
// struct of its own and reaches it through Engine::state<T>(): made on first
// use, dropped by shutdown() or reset() in reverse order of making, so the
// engine has one lifetime and tests get a fresh engine from one call.
#include <atomic>
#include <cstddef>
#include <mutex>

namespace fr {

namespace detail {
struct EngineSlot {
    std::atomic<void*> ptr{nullptr};
    void (*drop)(void*) = nullptr;
    bool keptOnReset = false;
    bool droppedLast = false;
};
}  // namespace detail

class Engine {
public:
    // Starts the registered services (renderer, audio, input, ...) in order;
    // false when a required one failed.
    static bool start();
    // Stops the services, empties the world and drops every service's state.
    // Gives the run's exit status as it stood once the services had stopped
    // (a service may set it as it stops), since app::exitCode() goes too.
    static int shutdown();
    // Tests: an empty world, no tweens, input and caches as after start-up.
    // Settings (data and save directories, run mode) and started services stay.
    static void reset();

    // The state of type T, made on first use. A T that must outlive reset()
    // (settings, a started device) says so with `static constexpr bool
    // kKeptOnReset = true;`. A T that other states use while they go (the
    // worker threads whose jobs they wait for) says `kDroppedLast = true`:
    // it goes after every other state, whenever it was made.
    template <typename T>
    static T& state();
    // The state of type T if it was made, else nullptr.
    template <typename T>
    static T* existing();
    // A T that lives through resets until shutdown (a module, a registry).
    // One per type: for a type of its own, never a plain std::string or int.
    template <typename T>
    static T& kept();

    // Plumbing of state<T>().
    using Slot = detail::EngineSlot;

private:
    static constexpr std::size_t kSlots = 64;
    inline static Slot slots_[kSlots];  // where every state hangs
    static std::size_t newSlot();
    static Slot& slot(std::size_t id) { return slots_[id]; }
    static std::recursive_mutex& makeMutex();
    static void made(std::size_t id);  // remembers the order of making
    static void drop(bool all);

    template <typename T>
    static std::size_t slotOf() {
        static const std::size_t id = newSlot();  // the type's slot number, not state
        return id;
    }
    // A type's flag (kKeptOnReset, kDroppedLast) when it has one, else false.
    template <typename T>
    static constexpr bool keptOnReset() {
        if constexpr (requires { T::kKeptOnReset; }) return T::kKeptOnReset;
        return false;
    }
    template <typename T>
    static constexpr bool droppedLast() {
        if constexpr (requires { T::kDroppedLast; }) return T::kDroppedLast;
        return false;
    }
};

template <typename T>
T& Engine::state() {
    Slot& s = slot(slotOf<T>());
    if (void* p = s.ptr.load(std::memory_order_acquire)) return *static_cast<T*>(p);
    std::lock_guard lock(makeMutex());
    if (void* p = s.ptr.load(std::memory_order_acquire)) return *static_cast<T*>(p);
    T* made_ = new T();  // may reach other states first: they are made, and dropped, before it
    s.drop = [](void* p) { delete static_cast<T*>(p); };
    s.keptOnReset = keptOnReset<T>();
    s.droppedLast = droppedLast<T>();
    s.ptr.store(made_, std::memory_order_release);
    made(slotOf<T>());
    return *made_;
}

namespace detail {
template <typename T>
struct KeptState {
    static constexpr bool kKeptOnReset = true;
    T value;
};
}  // namespace detail

template <typename T>
T& Engine::kept() {
    return state<detail::KeptState<T>>().value;
}

template <typename T>
T* Engine::existing() {
    return static_cast<T*>(slot(slotOf<T>()).ptr.load(std::memory_order_acquire));
}

}  // namespace fr
