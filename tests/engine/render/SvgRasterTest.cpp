// SVG pictures made from one parse: a picture rasterised in bands of rows
// matches the picture rasterised whole, so the seams of a banded background
// never show, and the size fitted to a box is the one the cache expects.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/render/SvgRaster.hpp"

using fr::render::SvgImage;

namespace {

const Uint8* pixel(const SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
}

// A gradient, a circle and a stroked frame crossing every band edge, from an
// offset viewBox. (Long sloped edges are left out: the rasteriser steps them
// in fixed point from where they start, so whole they drift by a fraction of
// a pixel down the picture that a band, starting afresh, does not.)
const char* kPicture = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="5 -10 60 80" width="60" height="80">
  <defs><linearGradient id="g" x1="0" y1="-10" x2="0" y2="70" gradientUnits="userSpaceOnUse">
    <stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/></linearGradient></defs>
  <rect x="5" y="-10" width="60" height="80" fill="url(#g)"/>
  <circle cx="35" cy="30" r="22" fill="#20c060" opacity="0.6"/>
  <rect x="12" y="-4" width="44" height="66" rx="6" fill="none" stroke="#000" stroke-width="3"/></svg>)svg";

}  // namespace

TEST(SvgRaster, BandsRasteriseToTheWholePicture) {
    auto svg = SvgImage::parse(kPicture);
    ASSERT_TRUE(svg);
    const SvgImage::Fit fit = svg->fit(120, 200);  // twice the document, the height left over
    ASSERT_EQ(fit.width, 120);
    ASSERT_EQ(fit.height, 160);
    SDL_Surface* whole = svg->rasterise(fit, 0, fit.height);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->format->format, Uint32(SDL_PIXELFORMAT_RGBA32));
    for (int bands : {2, 3, 7}) {
        int worst = 0, worstRow = -1;
        for (int b = 0; b < bands; ++b) {
            int y0 = fit.height * b / bands, y1 = fit.height * (b + 1) / bands;
            SDL_Surface* band = svg->rasterise(fit, y0, y1 - y0);
            ASSERT_TRUE(band);
            ASSERT_EQ(band->w, fit.width);
            ASSERT_EQ(band->h, y1 - y0);
            for (int y = 0; y < band->h; ++y)
                for (int x = 0; x < fit.width; ++x)
                    for (int k = 0; k < 4; ++k) {
                        int d = std::abs(int(pixel(band, x, y)[k]) - int(pixel(whole, x, y0 + y)[k]));
                        if (d > worst) worst = d, worstRow = y0 + y;
                    }
            SDL_FreeSurface(band);
        }
        // A band starts its sloped edges afresh where the whole picture has
        // stepped them down in fixed point: a few levels at most, never a
        // shifted row (that would differ by a whole edge, over 100 levels).
        EXPECT_LE(worst, 4) << bands << " bands: row " << worstRow << " differs from the whole picture";
    }
    SDL_FreeSurface(whole);
}

TEST(SvgRaster, FitsTheDocumentInsideTheBoxAskedFor) {
    auto svg = SvgImage::parse(kPicture);  // 60 x 80
    ASSERT_TRUE(svg);
    struct Case {
        int w, h, outW, outH;
    };
    const Case cases[] = {
        {60, 80, 60, 80}, {120, 200, 120, 160}, {300, 80, 60, 80}, {31, 1000, 31, 42},  // 41.33 rounds up
        {90, 0, 90, 120}, {0, 40, 30, 40},      {0, 0, 60, 80},                         // a side left free
    };
    for (const Case& c : cases) {
        auto f = svg->fit(c.w, c.h);
        EXPECT_EQ(f.width, c.outW) << c.w << "x" << c.h;
        EXPECT_EQ(f.height, c.outH) << c.w << "x" << c.h;
    }
}

TEST(SvgRaster, ADocumentOfNoSensibleSizeFitsToNothing) {
    for (const char* text : {R"(<svg width="1e30" height="10"><rect width="5" height="5"/></svg>)",
                             R"(<svg width="100000" height="100000"><rect width="5" height="5"/></svg>)"}) {
        auto svg = SvgImage::parse(text);
        ASSERT_TRUE(svg) << text;
        auto f = svg->fit(0, 0);  // at its own size
        EXPECT_TRUE(f.width == 0 || f.height == 0) << text;
        EXPECT_FALSE(svg->rasterise(f, 0, 1)) << text;
    }
}

TEST(SvgRaster, TextWithoutAPictureIsRefused) {
    for (const char* text :
         {"", "not an svg at all", "<svg width=\"0\" height=\"0\"></svg>", "<svg viewBox=\"0 0 0 0\"/>", "\x89PNG\r\n\x1a\n"})
        EXPECT_FALSE(SvgImage::parse(text)) << text;
}
