// The parts of the screen a frame changes: the tiles whose operations (what
// they draw, where, in which order) differ from the last frame's.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/render/Damage.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/TextureId.hpp"

using namespace fr;
using namespace fr::render;

namespace {

// A plain colour square at (x, y) in target pixels.
DrawOp square(float x, float y, float size, SDL_Color c) {
    DrawOp op;
    op.map = Affine{};
    op.rect = {x, y, size, size};
    op.color = c;
    return op;
}

// Builds a new DrawList on each call, so an unchanged frame has to be recognised by its operations
// and not by the list object. The clear is operation 0 in every list.
struct Frame {
    std::vector<DrawOp> quads;
    DrawList list() const {
        DrawList l;
        l.begin(320, 256);
        l.addClear({10, 20, 30, 255});
        for (const DrawOp& q : quads) l.addQuad(q);
        return l;
    }
};

// Overlapping parts are counted twice, so the sum is the covered area only when the rectangles are
// disjoint.
std::int64_t areaOf(const std::vector<SDL_Rect>& rects) {
    std::int64_t a = 0;
    for (const SDL_Rect& r : rects) a += std::int64_t(r.w) * r.h;
    return a;
}

// Right and bottom edges are outside: a rectangle at 0 with width 64 covers x = 63 but not 64.
bool covers(const std::vector<SDL_Rect>& rects, int x, int y) {
    for (const SDL_Rect& r : rects)
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

// Compares each pair once. Rectangles that merely share an edge don't intersect, and an empty list
// passes.
bool disjoint(const std::vector<SDL_Rect>& rects) {
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            if (SDL_HasIntersection(&rects[i], &rects[j])) return false;
    return true;
}

}  // namespace

TEST(Damage, TheFirstFrameIsWholeAndAnUnchangedOneIsNothing) {
    Damage d;
    Frame f{{square(40, 40, 20, {255, 0, 0, 255})}};
    auto first = d.update(f.list());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(areaOf(first), 320 * 256);
    EXPECT_TRUE(d.update(f.list()).empty());
    // Makes the next update whole again even though the list is the same as before.
    d.invalidate();
    EXPECT_EQ(areaOf(d.update(f.list())), 320 * 256);
}

TEST(Damage, ChangesCoverWhereAPictureWasAndWhereItIs) {
    struct Case {
        const char* what;
        Frame before, after;
        std::vector<std::pair<int, int>> changed, kept;  // pixels
    };
    const SDL_Color red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    // In the reordered case the squares span 50 to 90 and 60 to 100, so (70, 70) lies in their
    // overlap, where the order decides the colour.
    const Case cases[] = {
        {"moved", {{square(10, 10, 20, red)}}, {{square(200, 150, 20, red)}}, {{15, 15}, {205, 155}}, {{100, 100}}},
        {"recoloured", {{square(10, 10, 20, red)}}, {{square(10, 10, 20, blue)}}, {{15, 15}}, {{200, 200}}},
        {"shown", {{}}, {{square(100, 100, 10, red)}}, {{105, 105}}, {{10, 10}, {300, 200}}},
        {"hidden", {{square(100, 100, 10, red)}}, {{}}, {{105, 105}}, {{10, 10}}},
        {"drawn in another order",
         {{square(50, 50, 40, red), square(60, 60, 40, blue)}},
         {{square(60, 60, 40, blue), square(50, 50, 40, red)}},
         {{70, 70}},
         {{250, 30}}},
        {"half a pixel over", {{square(10, 10, 20, red)}}, {{square(10.5f, 10, 20, red)}}, {{15, 15}}, {{200, 200}}},
    };
    for (const Case& c : cases) {
        Damage d;
        // The first update only sets the frame to compare with; its whole-screen result is
        // ignored.
        d.update(c.before.list());
        const auto& rects = d.update(c.after.list());
        EXPECT_TRUE(disjoint(rects)) << c.what;
        for (auto [x, y] : c.changed) EXPECT_TRUE(covers(rects, x, y)) << c.what << " at " << x << "," << y;
        for (auto [x, y] : c.kept) EXPECT_FALSE(covers(rects, x, y)) << c.what << " at " << x << "," << y;
        // The limit is 20480 of 81920 pixels. One box around both places of the moved square would
        // be 210 x 160 = 33600, so the two places must come out as separate parts.
        EXPECT_LT(areaOf(rects), 320 * 256 / 4) << c.what;
    }
}

TEST(Damage, ARepaintedTextureIsAChange) {
    // Same texture, same place: only its pixels changed (a video frame).
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    ASSERT_NE(r, nullptr);
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, 8, 8);
    DrawOp op = square(8, 8, 8, {255, 255, 255, 255});
    op.texture = t;
    Frame f{{op}};
    Damage d;
    d.update(f.list());
    EXPECT_TRUE(d.update(f.list()).empty());
    // The operations stay equal, so this call is all that tells the next update of a change.
    textureChanged(t);
    EXPECT_TRUE(covers(d.update(f.list()), 10, 10));
    // Destroying the renderer also frees its texture t. The surface it draws on goes last.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
}
