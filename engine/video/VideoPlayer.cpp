/*
 * Shows a decoded video on an Image by running a clock and asking the stream for the frame due at
 * that time. The stream's worker decodes ahead, while the texture is made and filled here during
 * the update. Play() must have opened a stream before the clock moves.
 */
#include "engine/video/VideoPlayer.hpp"

#include <SDL.h>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Registry.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/video/VideoStream.hpp"

namespace fr {

FR_REGISTER(VideoPlayer) {
    t.field("url", &VideoPlayer::url)
        .field("isLooping", &VideoPlayer::isLooping)
        .field("targetImage", &VideoPlayer::targetImage)
        .field("targetWidth", &VideoPlayer::targetWidth)
        .field("targetHeight", &VideoPlayer::targetHeight);
}

VideoPlayer::VideoPlayer() = default;

VideoPlayer::~VideoPlayer() {
    if (texture_) SDL_DestroyTexture(texture_);
}

void VideoPlayer::Play() {
    // With the same url and a live stream, Play() goes on from the current clock; after Stop() or
    // a failed opening it opens again. Size and looping are read only at opening.
    if (!stream_ || url != openedUrl_) {
        stream_.reset();
        openedUrl_ = url;
        clock_ = 0;
        std::string error;
        stream_ = VideoStream::open(url, targetWidth, targetHeight, isLooping, error);
        if (!stream_) log::err("video: cannot play ", url, ": ", error);
    }
    playing_ = stream_ != nullptr;
}

void VideoPlayer::Stop() {
    playing_ = false;
    stream_.reset();
    openedUrl_.clear();
    clock_ = 0;
}

void VideoPlayer::OnDestroy() {
    // The Ref is compared before the raw pointer is followed. The image lets go of the texture
    // only if it still shows this one, because the destructor will destroy it.
    if (targetImage && target_.get() == targetImage && texture_ && targetImage->externalTexture() == texture_)
        targetImage->setTexture(nullptr, 0, 0);
    Stop();
}

void VideoPlayer::Update() { advance(Time::unscaledDeltaTime()); }

void VideoPlayer::advance(double dt) {
    if (!playing_ || !stream_) return;
    if (targetImage != targetRaw_) {
        targetRaw_ = targetImage;
        target_ = targetImage;
    }
    // A hidden view costs nothing: its clock waits.
    if (Image* img = target_.get(); img && !img->gameObject()->activeInHierarchy()) return;
    // The clock moves after the hidden check, so a view shown again goes on where it was. The
    // worker meanwhile fills its queue and waits.
    clock_ += dt;
    if (!stream_->take(clock_, pixels_)) return;
    ++framesShown_;
    upload();
}

void VideoPlayer::upload() {
    Image* img = target_.get();
    SDL_Renderer* r = render::Renderer::get().sdl();
    // Without an image or renderer, `pixels_` already holds the new frame for currentFrame().
    if (!img || !r) return;
    int w = stream_->width(), h = stream_->height();
    if (!texture_ || texW_ != w || texH_ != h) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!texture_) {
            log::err("video: cannot make a ", w, "x", h, " texture: ", SDL_GetError());
            playing_ = false;
            return;
        }
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        texW_ = w;
        texH_ = h;
    }
    // The last argument is the bytes per row: 320 pixels of 4 bytes make 1280.
    SDL_UpdateTexture(texture_, nullptr, pixels_.data(), w * 4);
    if (img->externalTexture() != texture_) img->setTexture(texture_, w, h);
}

}  // namespace fr
