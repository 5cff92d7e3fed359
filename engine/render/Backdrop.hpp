#pragma once
// The screen as the first operations of a frame leave it, kept while those
// operations stay the same. A screen at rest is mostly still: a level's
// backdrop and walls under a few breathing characters and a pulsing hint.
// Redrawing a changed part then starts from these pixels instead of blending
// every picture under the moving ones again.
//
// The kept pixels come from a whole run of the same operations, which sets
// every pixel as a run over any part of the screen does, so a part redrawn
// from them comes out as a whole redraw draws it.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.hpp"

namespace fr::render {

class Backdrop {
public:
    // Frames the first operations must stay the same before they are kept:
    // while a screen is busy, keeping them would only cost.
    static constexpr int kSteadyFrames = 8;

    // Notes a frame's operations (each frame, drawn or not). Drops the kept
    // pixels when an operation they hold changed.
    void note(const DrawList& frame);
    // How many of the frame's first operations the kept pixels hold (0: none).
    size_t held() const { return held_.size(); }
    // How many first operations are worth keeping now (0: none): they have
    // stayed the same for kSteadyFrames frames and nothing is kept.
    size_t wanted() const;
    // Keeps the screen's pixels as the frame's first `count` operations left them.
    void keep(const SDL_Surface* screen, const DrawList& frame, size_t count);
    // Sets `area` of the screen to the kept pixels; false (nothing written)
    // when the screen is not the one they were kept from.
    bool restore(SDL_Surface* screen, const SDL_Rect& area) const;
    // Forgets the kept pixels and frees them.
    void drop();

private:
    std::vector<std::uint64_t> held_;  // the hashes of the operations kept
    std::vector<std::uint64_t> last_;  // the last frame's operation hashes
    size_t steady_ = 0;                // first operations the same for `frames_` frames
    int frames_ = 0;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0, height_ = 0, pitch_ = 0;
    Uint32 format_ = 0;
};

}  // namespace fr::render
