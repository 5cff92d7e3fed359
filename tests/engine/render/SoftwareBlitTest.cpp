// The software renderer's fast paths draw what SDL's own blits draw: scaled,
// tinted and faded copies (through the scratch, or straight into the
// headless screen) and translucent fills, clipped alike.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/SoftwareBlit.hpp"
#include "tests/engine/render/RenderFixture.hpp"

using namespace fr;

namespace {

class SoftwareBlitTest : public test::RenderTest {
protected:
    SDL_Renderer* sdl() { return render::Renderer::get().sdl(); }

    // A 16 x 12 picture: colour bands, a fading alpha ramp, clear corners.
    SDL_Surface* pattern() {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 12, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x) {
                Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
                p[0] = Uint8(x * 16);
                p[1] = Uint8(y * 20);
                p[2] = Uint8(255 - x * 8);
                p[3] = (x < 2 && y < 2) ? 0 : Uint8(255 - y * 12);
            }
        return s;
    }
    // The pattern as a texture the fast paths read, and as SDL's own.
    bool textures(SDL_Texture*& fast, SDL_Texture*& plain) {
        SDL_Surface* s = pattern();
        fast = render::soft::textureFromSurface(sdl(), s);
        plain = SDL_CreateTextureFromSurface(sdl(), s);
        if (plain) SDL_SetTextureBlendMode(plain, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(s);
        return fast && plain;
    }
    std::vector<Uint8> screen() {
        std::vector<Uint8> px(size_t(720) * 1280 * 4);
        SDL_RenderReadPixels(sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), 720 * 4);
        return px;
    }
    void clear() {
        SDL_SetRenderDrawColor(sdl(), 30, 90, 160, 255);
        SDL_RenderClear(sdl());
    }
    static int worstDifference(const std::vector<Uint8>& a, const std::vector<Uint8>& b) {
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
        return worst;
    }
};

}  // namespace

TEST_F(SoftwareBlitTest, CopiesAndFillsMatchTheRenderersOwn) {
    ASSERT_TRUE(render::soft::isSoftware(sdl()));
    SDL_Texture *fast = nullptr, *plain = nullptr;
    ASSERT_TRUE(textures(fast, plain));

    struct Case {
        SDL_FRect dst;
        SDL_Color mod;
        bool clip;
    };
    const Case cases[] = {
        {{100, 200, 16, 12}, {255, 255, 255, 128}, false},   // faded, 1:1
        {{100, 200, 16, 12}, {40, 200, 120, 255}, false},    // tinted
        {{50, 60, 160, 96}, {255, 255, 255, 255}, false},    // scaled up
        {{50, 60, 8, 6}, {255, 255, 255, 255}, false},       // scaled down
        {{-20, 1250, 96, 72}, {200, 150, 100, 90}, false},   // scaled, tinted, faded, half off the target
        {{300, 300, 160, 120}, {255, 255, 255, 200}, true},  // cut by a clip rect
        {{-3, 100, 16, 12}, {90, 255, 255, 170}, false},     // 13 pixels a row: the last few of a row
    };
    for (const Case& c : cases) {
        SDL_Rect clip{330, 320, 50, 40};
        clear();
        SDL_RenderSetClipRect(sdl(), c.clip ? &clip : nullptr);
        SDL_SetTextureColorMod(plain, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetTextureAlphaMod(plain, c.mod.a);
        SDL_RenderCopyF(sdl(), plain, nullptr, &c.dst);
        auto expected = screen();
        clear();
        ASSERT_TRUE(render::soft::copy(sdl(), fast, c.dst, c.mod));
        SDL_RenderSetClipRect(sdl(), nullptr);
        // SDL's blend rounds by shifting where ours divides: one level apart at most.
        EXPECT_LE(worstDifference(screen(), expected), 3)
            << "copy to " << c.dst.x << "," << c.dst.y << " " << c.dst.w << "x" << c.dst.h;
    }

    for (SDL_FRect area : {SDL_FRect{10, 20, 700, 900}, SDL_FRect{3, 5, 7, 9}}) {
        clear();
        SDL_SetRenderDrawColor(sdl(), 250, 20, 60, 100);
        SDL_RenderFillRectF(sdl(), &area);
        auto expected = screen();
        clear();
        ASSERT_TRUE(render::soft::fill(sdl(), area, {250, 20, 60, 100}));
        EXPECT_LE(worstDifference(screen(), expected), 2) << "translucent fill " << area.w << "x" << area.h;
    }

    // A texture it cannot read goes back to the caller.
    EXPECT_FALSE(render::soft::copy(sdl(), plain, {0, 0, 32, 24}, {255, 255, 255, 128}));
    SDL_DestroyTexture(fast);
    SDL_DestroyTexture(plain);
}

// Straight into the screen, a scaled copy skips each row's clear ends and
// copies its opaque run; through the scratch every pixel is blended. At
// uneven scales both must sample the same columns.
TEST_F(SoftwareBlitTest, AScaledCopyIntoTheScreenMatchesTheScratchPath) {
    SDL_Texture *fast = nullptr, *plain = nullptr;
    ASSERT_TRUE(textures(fast, plain));
    SDL_Texture* target = SDL_CreateTexture(sdl(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, 720, 1280);
    ASSERT_NE(target, nullptr);
    const SDL_FRect cases[] = {
        {50, 60, 11, 7},    // down, unevenly
        {50, 60, 40, 30},   // up 2.5 times
        {50, 60, 5, 3},     // down to a few columns
        {-7, 60, 23, 17},   // up unevenly, cut by the left edge
        {700, 60, 37, 25},  // cut by the right edge
    };
    for (const SDL_FRect& dst : cases) {
        SDL_SetRenderTarget(sdl(), target);
        clear();
        ASSERT_TRUE(render::soft::copy(sdl(), fast, dst, {255, 255, 255, 255}));
        std::vector<Uint8> scratch(size_t(720) * 1280 * 4);
        SDL_RenderReadPixels(sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, scratch.data(), 720 * 4);
        SDL_SetRenderTarget(sdl(), nullptr);
        clear();
        ASSERT_TRUE(render::soft::drawsToScreen(sdl()));
        ASSERT_TRUE(render::soft::copy(sdl(), fast, dst, {255, 255, 255, 255}));
        EXPECT_LE(worstDifference(screen(), scratch), 3) << "copy to " << dst.x << "," << dst.y << " " << dst.w << "x" << dst.h;
    }
    SDL_DestroyTexture(target);
    SDL_DestroyTexture(fast);
    SDL_DestroyTexture(plain);
}

TEST_F(SoftwareBlitTest, ARotatedOrMirroredCopyMatchesTheRenderersOwn) {
    SDL_Texture *fast = nullptr, *plain = nullptr;
    ASSERT_TRUE(textures(fast, plain));
    struct Case {
        SDL_FRect dst;
        double angle;  // degrees, clockwise on screen
        bool mirrored;
        SDL_Color mod;
    };
    const Case cases[] = {
        {{300, 200, 160, 120}, 30, false, {255, 255, 255, 255}},
        {{400, 600, 160, 120}, 200, true, {255, 255, 255, 160}},
        {{100, 900, 96, 160}, -75, false, {80, 200, 255, 255}},
        {{640, 100, 160, 120}, 45, true, {255, 255, 255, 255}},  // half off the target
    };
    for (const Case& c : cases) {
        clear();
        SDL_SetTextureColorMod(plain, c.mod.r, c.mod.g, c.mod.b);
        SDL_SetTextureAlphaMod(plain, c.mod.a);
        SDL_RenderCopyExF(sdl(), plain, nullptr, &c.dst, c.angle, nullptr, c.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        auto expected = screen();
        // The picture's corners: the rectangle's, turned about its centre.
        const float cx = c.dst.x + c.dst.w / 2, cy = c.dst.y + c.dst.h / 2, hw = c.dst.w / 2, hh = c.dst.h / 2;
        const float cs = float(std::cos(c.angle * M_PI / 180)), sn = float(std::sin(c.angle * M_PI / 180));
        auto at = [&](float x, float y) { return SDL_FPoint{cx + x * cs - y * sn, cy + x * sn + y * cs}; };
        const float l = c.mirrored ? hw : -hw, r = -l;
        const SDL_FPoint corners[4] = {at(l, -hh), at(r, -hh), at(r, hh), at(l, hh)};
        clear();
        ASSERT_TRUE(render::soft::copyQuad(sdl(), fast, corners, c.mod));
        auto got = screen();
        // SDL turns the picture on its own pixel grid: edges and texel
        // borders may land one pixel over. Every pixel must match one of
        // SDL's within a pixel of it.
        auto near = [&](int x, int y) {
            const Uint8* g = got.data() + (size_t(y) * 720 + size_t(x)) * 4;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int ex = std::clamp(x + dx, 0, 719), ey = std::clamp(y + dy, 0, 1279);
                    const Uint8* e = expected.data() + (size_t(ey) * 720 + size_t(ex)) * 4;
                    if (std::abs(g[0] - e[0]) <= 3 && std::abs(g[1] - e[1]) <= 3 && std::abs(g[2] - e[2]) <= 3) return true;
                }
            return false;
        };
        int painted = 0, unmatched = 0;
        for (int y = 0; y < 1280; ++y)
            for (int x = 0; x < 720; ++x) {
                const Uint8* g = got.data() + (size_t(y) * 720 + size_t(x)) * 4;
                painted += g[0] != 30 || g[1] != 90 || g[2] != 160;
                unmatched += !near(x, y);
            }
        EXPECT_GT(painted, 6000) << "angle " << c.angle;
        EXPECT_LE(unmatched, painted / 200) << "angle " << c.angle;
    }
    SDL_DestroyTexture(fast);
    SDL_DestroyTexture(plain);
}

// A window on X keeps its pixels as B, G, R, A: textures made for it are in
// that order, and every fast path draws there what it draws on the RGBA
// headless screen.
TEST_F(SoftwareBlitTest, AScreenInBgraOrderGetsTheSamePictures) {
    SDL_Renderer* headless = sdl();
    SDL_Surface* headlessScreen = render::soft::screenSurface(headless);
    ASSERT_NE(headlessScreen, nullptr);
    struct Screen {
        SDL_Surface* surface;
        SDL_Renderer* renderer;
        SDL_Texture* texture;
    };
    auto draw = [&](Uint32 format) {
        Screen s{SDL_CreateRGBSurfaceWithFormat(0, 200, 160, 32, format), nullptr, nullptr};
        s.renderer = SDL_CreateSoftwareRenderer(s.surface);
        render::soft::setScreenSurface(s.renderer, s.surface);
        SDL_Surface* p = pattern();
        s.texture = render::soft::textureFromSurface(s.renderer, p);
        SDL_FreeSurface(p);
        EXPECT_EQ(render::soft::textureFormat(s.renderer),
                  format == SDL_PIXELFORMAT_RGBA32 ? Uint32(SDL_PIXELFORMAT_RGBA32) : Uint32(SDL_PIXELFORMAT_ARGB8888));
        SDL_SetRenderDrawColor(s.renderer, 30, 90, 160, 255);
        SDL_RenderClear(s.renderer);
        EXPECT_TRUE(render::soft::copy(s.renderer, s.texture, {10, 10, 16, 12}, {255, 255, 255, 255}));
        EXPECT_TRUE(render::soft::copy(s.renderer, s.texture, {40, 10, 48, 36}, {250, 120, 40, 180}));
        const SDL_FPoint corners[4] = {{120, 20}, {180, 50}, {150, 110}, {90, 80}};
        EXPECT_TRUE(render::soft::copyQuad(s.renderer, s.texture, corners, {90, 255, 200, 220}));
        EXPECT_TRUE(render::soft::fill(s.renderer, {20, 100, 90, 40}, {250, 20, 60, 100}));
        std::vector<Uint8> px(size_t(200) * 160 * 4);
        SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), 200 * 4);
        return std::make_pair(s, px);
    };
    auto [rgba, rgbaPixels] = draw(SDL_PIXELFORMAT_RGBA32);
    auto [bgra, bgraPixels] = draw(SDL_PIXELFORMAT_ARGB8888);
    auto [xrgb, xrgbPixels] = draw(SDL_PIXELFORMAT_RGB888);
    render::soft::setScreenSurface(headless, headlessScreen);
    // The colours alike; a screen without alpha reads back opaque.
    auto colours = [](std::vector<Uint8> px) {
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 0;
        return px;
    };
    EXPECT_EQ(worstDifference(rgbaPixels, bgraPixels), 0);
    EXPECT_EQ(worstDifference(colours(rgbaPixels), colours(xrgbPixels)), 0);
    for (Screen s : {rgba, bgra, xrgb}) {
        SDL_DestroyRenderer(s.renderer);  // its textures with it
        SDL_FreeSurface(s.surface);
    }
}
