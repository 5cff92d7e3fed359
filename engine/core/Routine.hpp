#pragma once
// Routines: C++ coroutines that wait for game time, the next frame or the
// end of the frame. They belong to a component (Component::StartCoroutine)
// and the world drops them when that component's object is destroyed or
// deactivated. A routine may co_await another routine to run it to its end.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace fr {

using RoutineHandle = std::uint64_t;  // 0 = none

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Realtime };

// Shared by the routines of one chain (a routine and the ones it awaits).
struct RoutineEntry {
    std::coroutine_handle<> leaf;  // innermost suspended coroutine
    WaitKind wait = WaitKind::None;
    double until = 0;         // game time (or real time) to resume at
    std::uint64_t frame = 0;  // never resume in this frame or earlier
    bool done = false;
};

class Routine {
public:
    struct promise_type {
        RoutineEntry* entry = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct Final {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) {
                    p.entry->leaf = p.continuation;
                    return p.continuation;
                }
                p.entry->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        Final final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    std::coroutine_handle<promise_type> handle() const { return h_; }
    std::coroutine_handle<promise_type> release() { return std::exchange(h_, {}); }
    bool valid() const { return bool(h_); }

    // Awaiting a routine runs it inside the caller's chain.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> caller) {
        auto& p = h_.promise();
        p.entry = caller.promise().entry;
        p.continuation = caller;
        p.entry->leaf = h_;
        return h_;
    }
    void await_resume() const noexcept {}

private:
    void reset() {
        if (h_) {
            h_.destroy();
            h_ = {};
        }
    }
    std::coroutine_handle<promise_type> h_;
};

namespace detail {
double gameTime();
double realTime();
std::uint64_t frameCount();
}  // namespace detail

// co_await WaitSeconds{t}: resumes once t seconds of scaled game time have
// passed, and never in the frame it was started.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        auto* e = h.promise().entry;
        e->wait = WaitKind::Seconds;
        e->until = detail::gameTime() + seconds;
        e->frame = detail::frameCount();
    }
    void await_resume() const noexcept {}
};

// Like WaitSeconds, in unscaled real (frame) time.
struct WaitRealtime {
    double seconds;
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        auto* e = h.promise().entry;
        e->wait = WaitKind::Realtime;
        e->until = detail::realTime() + seconds;
        e->frame = detail::frameCount();
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        auto* e = h.promise().entry;
        e->wait = WaitKind::NextFrame;
        e->frame = detail::frameCount();
    }
    void await_resume() const noexcept {}
};

// Resumes after this frame was drawn.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) const {
        auto* e = h.promise().entry;
        e->wait = WaitKind::EndOfFrame;
        e->frame = 0;  // may resume in this very frame
    }
    void await_resume() const noexcept {}
};

}  // namespace fr
