#pragma once
// Plays a video file into an Image, looping if asked: the frames are
// decoded and scaled on a worker thread (FFmpeg), and the main thread only
// picks the frame that is due and uploads it into a streaming texture of
// the target size (the picture is fitted inside it, keeping its aspect).
// Without a renderer (tests) the frames are still decoded and kept.
// Sound tracks are not played: promotion clips are silent.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

struct SDL_Texture;

namespace fr {

class Image;
class VideoStream;

class VideoPlayer : public Component {
public:
    std::string url;  // a file path
    bool isLooping = true;
    Image* targetImage = nullptr;
    int targetWidth = 320, targetHeight = 568;

    VideoPlayer();
    ~VideoPlayer() override;
    // Opens `url` (again if it changed) and starts the clock at the first frame.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // False when the file could not be opened (an error line says why).
    bool isPrepared() const { return stream_ != nullptr; }

    std::uint64_t framesShown() const { return framesShown_; }
    // The RGBA pixels (targetWidth x targetHeight) of the frame on show.
    const std::vector<std::uint8_t>& currentFrame() const { return pixels_; }
    // Advances the clock by `dt` and shows the frame that is due (Update does this).
    void advance(double dt);

    void Update() override;
    void OnDestroy() override;

private:
    void upload();
    std::unique_ptr<VideoStream> stream_;
    Image* targetRaw_ = nullptr;
    Ref<Image> target_;
    std::string openedUrl_;
    bool playing_ = false;
    double clock_ = 0;
    std::uint64_t framesShown_ = 0;
    std::vector<std::uint8_t> pixels_;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0, texH_ = 0;
};

}  // namespace fr
