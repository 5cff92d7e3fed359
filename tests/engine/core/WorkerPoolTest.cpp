// The shared workers: every job runs once with its result in its future,
// on a bounded set of threads that outlives the jobs.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/core/WorkerPool.hpp"

TEST(WorkerPool, RunsEveryJobOnAFewLastingThreads) {
    fr::WorkerPool pool(3);
    std::mutex m;
    std::set<std::thread::id> seen;
    std::vector<std::future<int>> results;
    for (int round = 0; round < 5; ++round) {
        for (int i = 0; i < 200; ++i)
            results.push_back(pool.submit([&, i] {
                // The lock guards the set, which the pool's threads may fill at the same time.
                std::lock_guard lock(m);
                seen.insert(std::this_thread::get_id());
                return i * i;
            }));
        // Round 2, job 5 is result 405. get() waits, so a round is done before the next begins and
        // no job still writes to the set when it is read below.
        for (int i = 0; i < 200; ++i) EXPECT_EQ(results[size_t(round * 200 + i)].get(), i * i);
    }
    EXPECT_GE(seen.size(), 1u);
    EXPECT_LE(seen.size(), 3u);  // 1,000 jobs, three threads at most
    EXPECT_EQ(seen.count(std::this_thread::get_id()), 0u);
}

TEST(WorkerPool, AJobThatWaitsDoesNotHoldUpTheOthers) {
    fr::WorkerPool pool(2);
    std::promise<void> release;
    auto slow = pool.submit([f = release.get_future().share()] { f.wait(); });
    auto quick = pool.submit([] { return 7; });
    // The time limit makes a stuck pool fail instead of hang. On that early return release is
    // destroyed before the pool, which wakes the slow job.
    ASSERT_EQ(quick.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(quick.get(), 7);
    release.set_value();
    slow.get();
}

TEST(WorkerPool, AJobKnowsItRunsOnAWorker) {
    fr::WorkerPool pool(1);
    // The answer belongs to the calling thread: false here, true inside a job.
    EXPECT_FALSE(fr::WorkerPool::onWorker());
    EXPECT_TRUE(pool.submit([] { return fr::WorkerPool::onWorker(); }).get());
}
