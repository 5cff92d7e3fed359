#pragma once
// One set of worker threads for the whole program (picture rasterisation and
// other work that must not hold up a frame), started on first use and kept
// by the engine until it shuts down: a job costs a queue push, not a new thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace fr {

class WorkerPool {
public:
    // Up to seven workers (fewer on small machines): with the caller's own
    // thread, eight at once at most.
    static WorkerPool& shared();
    explicit WorkerPool(unsigned threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned threads() const { return count_; }
    // True on a worker of any pool: a job that waited there for jobs it
    // submitted could wait for ever, so it does the work itself.
    static bool onWorker();

    // Runs `f` on a worker; the future holds its result.
    template <class F>
    auto submit(F f) -> std::future<decltype(f())> {
        using R = decltype(f());
        auto task = std::make_shared<std::packaged_task<R()>>(std::move(f));
        std::future<R> result = task->get_future();
        push([task] { (*task)(); });
        return result;
    }

private:
    void push(std::function<void()> job);
    void loop();

    unsigned count_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> workers_;
    std::size_t idle_ = 0;  // workers waiting for a job
    bool stopping_ = false;
};

}  // namespace fr
