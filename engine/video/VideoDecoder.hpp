#pragma once
// Frame-by-frame decoding of one video file into RGBA pictures of a fixed
// size. The decoder lives in the video codec module (fennrig_video.so, built
// on FFmpeg), which is loaded the first time a video is opened or
// preloaded: its libraries would otherwise add tens of milliseconds to
// every start of the game, and most sessions show no video at all.
#include <cstdint>
#include <memory>
#include <string>

namespace fr {

class VideoDecoder {
public:
    enum class Result { Frame, End, Error };

    virtual ~VideoDecoder() = default;
    // Decodes the next frame, fitted inside width x height (keeping its
    // aspect, black bars around it), into `rgba` (width * height * 4 bytes);
    // `seconds` is its time from the start of the file. On Error, `error`
    // says why.
    virtual Result next(std::uint8_t* rgba, double& seconds, std::string& error) = 0;
    // Back to the first frame.
    virtual void rewind() = 0;
    // The time one frame is shown.
    virtual double frameSeconds() const = 0;
};

// nullptr (with `error` set) when the file is not a playable video or the
// codec module cannot be loaded.
std::unique_ptr<VideoDecoder> openVideoDecoder(const std::string& path, int width, int height, std::string& error);
// False (with `error` set) when the codec module cannot be loaded: then no
// file can be played, nor judged.
bool videoCodecReady(std::string& error);
// True when `path` opens as a video and decodes to at least one picture;
// otherwise `error` says why (a download that is not a video, cut short...).
bool probeVideo(const std::string& path, std::string& error);
// Starts loading the codec module on a worker thread, so that a video
// opened a little later does not wait for it. Returns at once.
void preloadVideoCodec();

}  // namespace fr

// The one function the codec module exports.
extern "C" {
using FrOpenVideoDecoder = fr::VideoDecoder* (*)(const char* path, int width, int height, std::string* error);
}
#define FR_VIDEO_MODULE_ENTRY "fr_open_video_decoder"
