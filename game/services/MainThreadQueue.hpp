#pragma once
// A queue of actions that any thread may fill and the main thread drains
// once per frame, oldest first. Adding and taking are guarded by one lock;
// the actions run outside it, so an action may queue further actions (they
// run in the same drain). Shared ownership lets a callback on another
// thread hold the queue safely after its component is gone.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace game {

class MainThreadQueue {
public:
    using Action = std::function<void()>;

    static std::shared_ptr<MainThreadQueue> make() { return std::make_shared<MainThreadQueue>(); }

    void Enqueue(Action a) {
        std::lock_guard lock(mutex_);
        actions_.push_back(std::move(a));
    }
    // Runs every action queued so far and any they queue; returns how many ran.
    int Drain() {
        int n = 0;
        while (true) {
            Action a;
            {
                std::lock_guard lock(mutex_);
                if (actions_.empty()) return n;
                a = std::move(actions_.front());
                actions_.pop_front();
            }
            if (a) a();
            ++n;
        }
    }
    size_t size() const {
        std::lock_guard lock(mutex_);
        return actions_.size();
    }

private:
    mutable std::mutex mutex_;
    std::deque<Action> actions_;
};

}  // namespace game
