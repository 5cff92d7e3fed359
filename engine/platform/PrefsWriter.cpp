#include "engine/platform/PrefsWriter.hpp"

#include <system_error>
#include <utility>

#include "engine/core/Log.hpp"

namespace fr {

PrefsWriter::PrefsWriter(std::function<std::string()> snapshot, std::function<void(const std::string&)> write)
    : snapshot_(std::move(snapshot)), write_(std::move(write)) {}

PrefsWriter::~PrefsWriter() {
    {
        std::lock_guard held(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();  // the thread writes what is pending before it ends
}

void PrefsWriter::changed(std::unique_lock<std::mutex>& held) {
    ++changes_;
    if (!thread_.joinable() && !stopping_) {
        try {
            thread_ = std::thread([this] { loop(); });  // on the first change: a store only read costs no thread
        } catch (const std::system_error& e) {
            // No thread to be had: the change is written here and now, as it must not be lost.
            log::err("preferences: cannot start the writer thread (", e.what(), "); writing at once");
            writeOnce(held);
            return;
        }
    }
    wake_.notify_one();
}

void PrefsWriter::flush() {
    std::unique_lock held(mutex_);
    const std::uint64_t wanted = changes_;
    if (done_ >= wanted) return;
    if (!thread_.joinable()) {  // the thread could not be started
        writeOnce(held);
        return;
    }
    hurry_ = true;
    wake_.notify_one();
    written_.wait(held, [&] { return done_ >= wanted; });
}

// Takes a copy under the lock, writes it without.
void PrefsWriter::writeOnce(std::unique_lock<std::mutex>& held) {
    const std::uint64_t upTo = changes_;
    std::string data = snapshot_();
    held.unlock();
    write_(data);
    held.lock();
    done_ = upTo;
    written_.notify_all();
}

void PrefsWriter::loop() {
    std::unique_lock held(mutex_);
    while (true) {
        wake_.wait(held, [this] { return stopping_ || changes_ > done_; });
        if (changes_ == done_) return;  // stopping, and nothing left to write
        // The changes that come close together go in one write.
        wake_.wait_for(held, kGather, [this] { return stopping_ || hurry_; });
        hurry_ = false;
        writeOnce(held);
    }
}

}  // namespace fr
