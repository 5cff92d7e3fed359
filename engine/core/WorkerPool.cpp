#include "engine/core/WorkerPool.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

namespace fr {

namespace {
thread_local bool t_worker = false;
}

bool WorkerPool::onWorker() { return t_worker; }

namespace {
// Started devices stay through a test's reset. Other states wait for the jobs
// they gave it as they go, so the threads are joined after every one of them.
struct Shared {
    static constexpr bool kKeptOnReset = true;
    static constexpr bool kDroppedLast = true;
    WorkerPool pool{std::clamp(std::thread::hardware_concurrency(), 2u, 8u) - 1};
};
}  // namespace

WorkerPool& WorkerPool::shared() { return Engine::state<Shared>().pool; }

WorkerPool::WorkerPool(unsigned threads) : count_(std::max(1u, threads)) {}

WorkerPool::~WorkerPool() {
    std::deque<std::function<void()>> unstarted;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        unstarted.swap(jobs_);  // at exit nobody waits for them: they are dropped, not run
    }
    wake_.notify_all();
    for (auto& t : workers_) t.join();
}

void WorkerPool::push(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Threads start as work first needs them.
        if (workers_.size() < count_ && jobs_.size() > idle_) workers_.emplace_back([this] { loop(); });
    }
    wake_.notify_one();
}

void WorkerPool::loop() {
    t_worker = true;
    while (true) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (jobs_.empty()) return;  // stopping, nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

}  // namespace fr
