#pragma once
// A video file decoded on a worker thread (VideoDecoder), each frame fitted
// inside a fixed RGBA picture and held in a short queue that the reader
// takes from by time.
// Looping streams restart at the end and keep their times increasing.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fr {

class VideoDecoder;

class VideoStream {
public:
    static constexpr size_t kQueued = 4;  // frames decoded ahead

    // nullptr (with `error` set) when the file is not a playable video.
    static std::unique_ptr<VideoStream> open(const std::string& path, int width, int height, bool loop, std::string& error);
    ~VideoStream();

    int width() const { return w_; }
    int height() const { return h_; }
    // If a frame is due at `t` seconds since the start, swaps the latest due
    // frame's pixels into `rgba` (width * height * 4 bytes) and returns true.
    bool take(double t, std::vector<std::uint8_t>& rgba);
    // Frames decoded so far (tests, benchmarks).
    std::uint64_t decoded() const;
    // The stream reached its end (not looping) or failed.
    bool finished() const;

private:
    struct Frame {
        double time;
        std::vector<std::uint8_t> pixels;
    };
    VideoStream() = default;
    void run();

    std::unique_ptr<VideoDecoder> dec_;
    int w_ = 0, h_ = 0;
    bool loop_ = true;
    mutable std::mutex m_;
    std::condition_variable cv_;
    std::deque<Frame> queue_;
    std::vector<std::vector<std::uint8_t>> spare_;
    bool stop_ = false;
    bool finished_ = false;
    std::uint64_t decoded_ = 0;
    std::thread thread_;
};

}  // namespace fr
