#pragma once
// Puts the preference file on disk off the thread that changes it. A change
// only counts itself; a thread of the writer's own waits a moment so that the
// changes of one moment (a won level stores several keys) make one write,
// takes a copy of the data and writes it while the game goes on. Whoever
// needs the data on disk now (closing, pausing, quitting) flushes and waits.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace fr {

class PrefsWriter {
public:
    // `snapshot` runs under the writer's lock and returns what is to be
    // written; `write` puts it on disk without the lock.
    PrefsWriter(std::function<std::string()> snapshot, std::function<void(const std::string&)> write);
    // Writes what is still pending, then stops.
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    // Held while changing what `snapshot` reads.
    std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }
    // Counts a change made under `held`; it reaches the disk soon after.
    void changed(std::unique_lock<std::mutex>& held);
    // Returns once every change counted so far is written (or its write failed).
    void flush();

    // How long changes are gathered before a write.
    static constexpr auto kGather = std::chrono::milliseconds(50);

private:
    void loop();
    void writeOnce(std::unique_lock<std::mutex>& held);

    std::function<std::string()> snapshot_;
    std::function<void(const std::string&)> write_;
    std::mutex mutex_;
    std::condition_variable wake_;     // the writer: a change, a flush, the end
    std::condition_variable written_;  // those that flush
    std::uint64_t changes_ = 0;        // every change counted
    std::uint64_t done_ = 0;           // the changes the last write held
    bool hurry_ = false;               // someone waits: no gathering
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace fr
