#pragma once
// Which parts of the screen a frame changes. The screen is cut into tiles;
// each tile keeps a hash of the operations that touch it, in drawing order.
// A tile whose hash is the last frame's shows the same pixels, because the
// same operations over the same background set them alike.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.hpp"

namespace fr::render {

class Damage {
public:
    static constexpr int kTile = 32;

    // Compares the frame with the last one given. The changed part of the
    // screen as disjoint rectangles: empty when nothing changed, the whole
    // target after invalidate() or a change of size.
    const std::vector<SDL_Rect>& update(const DrawList& frame);
    void invalidate() { valid_ = false; }
    // Pixels in the last answer.
    std::int64_t area() const { return area_; }

private:
    int width_ = 0, height_ = 0, columns_ = 0, rows_ = 0;
    bool valid_ = false;
    std::vector<std::uint64_t> tiles_, next_;
    std::vector<unsigned char> dirty_;
    std::vector<SDL_Rect> rects_;
    std::int64_t area_ = 0;
};

}  // namespace fr::render
