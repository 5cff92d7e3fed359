/*
 * Caches the screen's pixels as left by the leading operations that stay unchanged from frame to
 * frame. note() compares hashes with the previous frame and counts how long the matching run keeps
 * its length; once wanted() returns a count, keep() copies the screen and restore() writes parts
 * of it back. note() has to see each frame, or stale pixels would outlive their operations.
 */
#include "engine/render/Backdrop.hpp"

#include <algorithm>
#include <cstring>

namespace fr::render {

void Backdrop::note(const DrawList& frame) {
    const auto& ops = frame.ops();
    size_t same = 0;
    while (same < ops.size() && same < last_.size() && ops[same].hash == last_[same]) ++same;
    last_.resize(ops.size());
    for (size_t i = 0; i < ops.size(); ++i) last_[i] = ops[i].hash;
    // The count restarts when the run grows or shrinks: a match of 10 operations after frames
    // matching 12 sets steady_ to 10 and frames_ to 1.
    if (same == steady_ && frames_ > 0) {
        ++frames_;
    } else {
        steady_ = same;
        frames_ = 1;
    }
    if (held_.empty()) return;
    bool holds = held_.size() <= ops.size();
    for (size_t i = 0; holds && i < held_.size(); ++i) holds = ops[i].hash == held_[i];
    if (!holds) drop();
}

size_t Backdrop::wanted() const { return held_.empty() && frames_ >= kSteadyFrames ? steady_ : 0; }

void Backdrop::keep(const SDL_Surface* screen, const DrawList& frame, size_t count) {
    drop();
    count = std::min(count, frame.ops().size());
    if (!screen || !screen->pixels || count == 0) return;
    width_ = screen->w;
    height_ = screen->h;
    pitch_ = screen->pitch;
    format_ = screen->format->format;
    pixels_.resize(size_t(pitch_) * size_t(height_));
    std::memcpy(pixels_.data(), screen->pixels, pixels_.size());
    for (size_t i = 0; i < count; ++i) held_.push_back(frame.ops()[i].hash);
}

bool Backdrop::restore(SDL_Surface* screen, const SDL_Rect& area) const {
    // Equal pitch matters because one offset indexes both buffers.
    if (held_.empty() || !screen || !screen->pixels || screen->w != width_ || screen->h != height_ || screen->pitch != pitch_ ||
        screen->format->format != format_)
        return false;
    SDL_Rect whole{0, 0, width_, height_}, part;
    if (!SDL_IntersectRect(&area, &whole, &part)) return true;
    const size_t bpp = screen->format->BytesPerPixel;
    for (int y = part.y; y < part.y + part.h; ++y) {
        const size_t at = size_t(y) * size_t(pitch_) + size_t(part.x) * bpp;
        std::memcpy(static_cast<std::uint8_t*>(screen->pixels) + at, pixels_.data() + at, size_t(part.w) * bpp);
    }
    return true;
}

void Backdrop::drop() {
    held_.clear();
    // Swapping with an empty vector frees the memory; clear would keep the capacity.
    std::vector<std::uint8_t>().swap(pixels_);
    width_ = height_ = pitch_ = 0;
    format_ = 0;
}

}  // namespace fr::render
