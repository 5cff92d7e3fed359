// Changed parts of the screen redrawn from the kept pixels of the still
// first operations come out as a whole redraw draws them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/render/Backdrop.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/SoftwareBlit.hpp"
#include "tests/engine/render/RenderFixture.hpp"

using namespace fr;
using namespace fr::render;

namespace {

// Draws on the software renderer's screen surface and compares read-back pixels. The textures a
// test makes are collected in one list and destroyed in TearDown, so tests don't free them.
class BackdropTest : public test::RenderTest {
protected:
    SDL_Renderer* sdl() { return Renderer::get().sdl(); }
    SDL_Surface* screen() { return soft::screenSurface(sdl()); }

    // A picture the fast paths read: colour ramps, an alpha edge, clear corners.
    SDL_Texture* picture(int w, int h, Uint8 seed) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
                // The casts wrap at 256, so the ramps repeat: x = 40 with seed 40 gives 320,
                // stored as 64. Different seeds keep the pictures distinct.
                p[0] = Uint8(x * 7 + seed);
                p[1] = Uint8(y * 5 + seed * 3);
                p[2] = Uint8(255 - x * 3);
                p[3] = (x < 3 && y < 3) ? 0 : (x == w - 1 ? 128 : 255);
            }
        SDL_Texture* t = soft::textureFromSurface(sdl(), s);
        SDL_FreeSurface(s);
        textures.push_back(t);
        return t;
    }
    void TearDown() override {
        for (SDL_Texture* t : textures) soft::destroyTexture(t);
        test::RenderTest::TearDown();
    }
    // Returns the whole 720 x 1280 screen as tightly packed RGBA, 720 * 4 bytes a row, so two
    // results can be compared as plain vectors.
    std::vector<Uint8> pixels() {
        std::vector<Uint8> px(size_t(720) * 1280 * 4);
        SDL_RenderFlush(sdl());
        SDL_RenderReadPixels(sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), 720 * 4);
        return px;
    }
    // A picture drawn w x h at (x, y), turned by `degrees` about its centre.
    static DrawOp placed(SDL_Texture* t, float x, float y, float w, float h, float degrees, Uint8 alpha = 255) {
        DrawOp op;
        const float c = std::cos(degrees * float(M_PI) / 180), s = std::sin(degrees * float(M_PI) / 180);
        op.texture = t;
        op.color = {255, 255, 255, alpha};
        op.map.a = c;
        op.map.b = s;
        op.map.c = -s;
        op.map.d = c;
        op.map.tx = x + w / 2;
        op.map.ty = y + h / 2;
        // The rectangle is laid around the origin, so the turn leaves its centre alone and tx, ty
        // carry it into place: 150 x 100 at (250, 420) is centred on (325, 470).
        op.rect = {-w / 2, -h / 2, w, h};
        return op;
    }
    std::vector<SDL_Texture*> textures;
};

}  // namespace

TEST_F(BackdropTest, PartsRedrawnFromTheKeptFirstOperationsMatchAWholeRedraw) {
    SDL_Texture* wall = picture(300, 200, 40);
    SDL_Texture* walker = picture(40, 60, 120);
    // Operations 0 to 2 are the clear and the two walls; operation 3 is the walker, whose place
    // and angle both follow walkerX.
    auto frame = [&](float walkerX, Uint8 wallAlpha) {
        DrawList list;
        list.begin(720, 1280, sdl());
        list.addClear({200, 180, 150, 255});
        list.addQuad(placed(wall, 100, 300, 300, 200, 0, wallAlpha));
        list.addQuad(placed(wall, 250, 420, 150, 100, 12));
        list.addQuad(placed(walker, walkerX, 380, 40, 60, walkerX / 10));
        return list;
    };
    // The walker moves each frame; the clear and the walls stay.
    Backdrop backdrop;
    for (int i = 0; i < Backdrop::kSteadyFrames; ++i) {
        backdrop.note(frame(150 + float(i), 255));
        EXPECT_EQ(backdrop.wanted(), 0u) << "after " << i + 1 << " frames";
    }
    DrawList moved = frame(160, 255);
    backdrop.note(moved);
    ASSERT_EQ(backdrop.wanted(), 3u);
    // Only the still operations are drawn and flushed before keep, so the kept pixels hold no
    // walker. It is drawn afterwards.
    moved.runRange(sdl(), nullptr, 0, 3);
    SDL_RenderFlush(sdl());
    backdrop.keep(screen(), moved, 3);
    EXPECT_EQ(backdrop.held(), 3u);
    moved.runRange(sdl(), nullptr, 3, moved.ops().size());

    DrawList next = frame(171, 255);
    backdrop.note(next);
    ASSERT_EQ(backdrop.held(), 3u);
    // Spans x 128 to 255 and y 352 to 479. Turned 16 degrees at 160, the walker reaches about x
    // 152 to 208; at 171 about 163 to 219, both inside.
    const SDL_Rect part{128, 352, 128, 128};  // where the walker was and is
    ASSERT_TRUE(backdrop.restore(screen(), part));
    next.runRange(sdl(), &part, backdrop.held(), next.ops().size());
    // Taken before the whole redraw, which paints over the same screen.
    const auto fromKept = pixels();
    next.run(sdl());
    EXPECT_EQ(fromKept, pixels());

    // A kept operation that changes drops the kept pixels.
    backdrop.note(frame(171, 200));
    // Only the first wall's alpha differs, 255 to 200, yet that is among the three kept
    // operations, so all of them are dropped.
    EXPECT_EQ(backdrop.held(), 0u);
    EXPECT_FALSE(backdrop.restore(screen(), part));
}

TEST_F(BackdropTest, KeptPixelsServeOnlyTheScreenTheyCameFrom) {
    DrawList list;
    list.begin(720, 1280, sdl());
    list.addClear({1, 2, 3, 255});
    Backdrop backdrop;
    backdrop.keep(screen(), list, 1);
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_RGBA32);
    EXPECT_FALSE(backdrop.restore(other, {0, 0, 16, 16}));
    // Refusing the other surface must not discard the pixels kept for this one.
    EXPECT_TRUE(backdrop.restore(screen(), {0, 0, 16, 16}));
    SDL_FreeSurface(other);
}
