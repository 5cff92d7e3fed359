/*
 * Decodes a video on one worker thread and hands its frames to a reader by time. The worker fills
 * a bounded queue and sleeps when it is full; taking a frame wakes it. Pixel buffers travel back
 * from the reader through a spare list, so steady playback reuses them. The mutex guards the
 * queue, the spare list, the flags and the count, while the decoder belongs to the worker once it
 * runs.
 */
#include "engine/video/VideoStream.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/video/VideoDecoder.hpp"

namespace fr {

std::unique_ptr<VideoStream> VideoStream::open(const std::string& path, int width, int height, bool loop, std::string& error) {
    auto d = openVideoDecoder(path, width, height, error);
    if (!d) return nullptr;
    std::unique_ptr<VideoStream> s(new VideoStream());
    s->dec_ = std::move(d);
    s->w_ = width;
    s->h_ = height;
    s->loop_ = loop;
    // Started last, as run() reads the fields set above without a lock. The raw pointer stays
    // valid because the destructor joins the thread.
    s->thread_ = std::thread([p = s.get()] { p->run(); });
    return s;
}

VideoStream::~VideoStream() {
    {
        // Set under the lock, so the worker cannot miss the wake-up between testing `stop_` and
        // going to sleep.
        std::lock_guard lock(m_);
        stop_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool VideoStream::take(double t, std::vector<std::uint8_t>& rgba) {
    std::lock_guard lock(m_);
    std::vector<std::uint8_t> latest;
    bool got = false;
    // With frames at 0.00, 0.04 and 0.08 and t = 0.05, the first is skipped, the second returned
    // and the third stays queued.
    while (!queue_.empty() && queue_.front().time <= t) {
        if (got) spare_.push_back(std::move(latest));  // skipped: the reader is behind
        latest = std::move(queue_.front().pixels);
        queue_.pop_front();
        got = true;
    }
    if (!got) return false;
    if (!rgba.empty()) spare_.push_back(std::move(rgba));
    rgba = std::move(latest);
    cv_.notify_all();
    return true;
}

std::uint64_t VideoStream::decoded() const {
    std::lock_guard lock(m_);
    return decoded_;
}

bool VideoStream::finished() const {
    std::lock_guard lock(m_);
    return finished_;
}

void VideoStream::run() {
    double loopOffset = 0, lastTime = 0;
    std::uint64_t framesThisPass = 0;
    const size_t bytes = size_t(w_) * size_t(h_) * 4;
    // Takes the mutex itself, so it must be called without holding it.
    auto finish = [this](const std::string& error) {
        std::lock_guard lock(m_);
        if (!stop_ && !error.empty()) log::err("video: ", error);
        finished_ = true;
    };
    while (true) {
        std::vector<std::uint8_t> px;
        {
            std::unique_lock lock(m_);
            // Only this thread adds frames, so the room found here is still there after decoding,
            // which runs unlocked to keep take() from waiting on it.
            cv_.wait(lock, [&] { return stop_ || queue_.size() < kQueued; });
            if (stop_) return;
            if (!spare_.empty()) {
                px = std::move(spare_.back());
                spare_.pop_back();
            }
        }
        // A spare buffer may come from the reader with another size; the decoder needs exactly
        // this many bytes.
        if (px.size() != bytes) px.assign(bytes, 0);
        double t = 0;
        std::string error;
        switch (dec_->next(px.data(), t, error)) {
            case VideoDecoder::Result::Frame: {
                lastTime = t;
                ++framesThisPass;
                std::lock_guard lock(m_);
                queue_.push_back({loopOffset + t, std::move(px)});
                ++decoded_;
                break;
            }
            case VideoDecoder::Result::Error:
                finish(error);
                return;
            case VideoDecoder::Result::End:
                // A pass without a single frame ends even a looping stream, which would otherwise
                // rewind forever.
                if (!loop_ || framesThisPass == 0) {
                    finish({});
                    return;
                }
                // Back to the first frame; times go on from the end of this pass.
                loopOffset += lastTime + dec_->frameSeconds();
                lastTime = 0;
                framesThisPass = 0;
                dec_->rewind();
                break;
        }
    }
}

}  // namespace fr
