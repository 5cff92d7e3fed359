/*
 * Finds what changed between two frames by hashing the draw operations over each tile and
 * comparing with the hashes kept from the previous call. Differing tiles are merged into
 * rectangles, whose vector is a member that the next update() overwrites.
 */
#include "engine/render/Damage.hpp"

#include <algorithm>

namespace fr::render {

const std::vector<SDL_Rect>& Damage::update(const DrawList& frame) {
    const int w = frame.width(), h = frame.height();
    if (w != width_ || h != height_) {
        width_ = w;
        height_ = h;
        // Rounds up so that a partial tile covers the edge: a width of 100 gives 4 columns, the
        // last 4 pixels wide.
        columns_ = (w + kTile - 1) / kTile;
        rows_ = (h + kTile - 1) / kTile;
        valid_ = false;
    }
    const size_t count = size_t(columns_) * size_t(rows_);
    next_.assign(count, 0);
    for (const DrawOp& op : frame.ops()) {
        const SDL_Rect& b = op.bounds;
        if (b.w <= 0 || b.h <= 0) continue;
        // Nothing clamps the low side, so bounds must not start below zero; DrawList keeps them
        // inside the target. The last pixel decides the end: x 30, width 4 touches columns 0 and
        // 1.
        int c0 = b.x / kTile, c1 = std::min(columns_ - 1, (b.x + b.w - 1) / kTile);
        int r0 = b.y / kTile, r1 = std::min(rows_ - 1, (b.y + b.h - 1) / kTile);
        for (int r = r0; r <= r1; ++r) {
            std::uint64_t* row = next_.data() + size_t(r) * size_t(columns_);
            // Multiplying after each xor makes the order of operations count, so two that swap
            // places change the tile.
            for (int c = c0; c <= c1; ++c) row[c] = (row[c] ^ op.hash) * 0x9e3779b97f4a7c15ull + 1;
        }
    }
    rects_.clear();
    area_ = 0;
    if (!valid_ || tiles_.size() != count) {
        tiles_.swap(next_);
        valid_ = true;
        if (w > 0 && h > 0) {
            rects_.push_back({0, 0, w, h});
            area_ = std::int64_t(w) * h;
        }
        return rects_;
    }
    dirty_.assign(count, 0);
    for (size_t i = 0; i < count; ++i) dirty_[i] = tiles_[i] != next_[i];
    // Must follow the comparison: the new hashes become the baseline, and the old buffer is reused
    // next time.
    tiles_.swap(next_);
    // Runs of changed tiles along each row of tiles; a run that repeats the
    // one just above it extends that rectangle downwards.
    std::vector<size_t> open;  // rects_ indexes that end on the row above
    std::vector<size_t> nowOpen;
    for (int r = 0; r < rows_; ++r) {
        nowOpen.clear();
        const unsigned char* row = dirty_.data() + size_t(r) * size_t(columns_);
        for (int c = 0; c < columns_;) {
            if (!row[c]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns_ && row[end]) ++end;
            const int x = c * kTile, y = r * kTile;
            // Edge tiles are cut to the frame, so no rectangle reaches past it.
            const int rw = std::min(end * kTile, w) - x, rh = std::min(y + kTile, h) - y;
            // Only an equal left edge and width extend: columns 1 and 2 changed in rows 0 and 1 of
            // a large frame give {32, 0, 64, 64}.
            auto above = std::find_if(open.begin(), open.end(), [&](size_t i) { return rects_[i].x == x && rects_[i].w == rw; });
            if (above != open.end()) {
                rects_[*above].h += rh;
                nowOpen.push_back(*above);
            } else {
                rects_.push_back({x, y, rw, rh});
                nowOpen.push_back(rects_.size() - 1);
            }
            area_ += std::int64_t(rw) * rh;
            c = end;
        }
        // A rectangle not extended on this row drops out here, so it can't grow across a gap
        // later.
        open.swap(nowOpen);
    }
    return rects_;
}

}  // namespace fr::render
