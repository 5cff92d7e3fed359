// SVG frames: the root's size and viewBox are read without rasterising, and
// a picture rasterised in bands matches the picture rasterised whole, so the
// seams of a banded background never show.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>

#include "engine/render/SvgFrame.hpp"

using fr::render::readSvgFrame;
using fr::render::svgBand;

TEST(SvgFrame, ReadsThePlainFormAndRefusesTheRest) {
    struct Case {
        const char* svg;
        bool plain;
        float width, height;
    };
    const Case cases[] = {
        {R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 720 1280" width="720" height="1280"></svg>)", true, 720, 1280},
        {R"(<?xml version="1.0"?><!-- art --><svg viewBox='0,0 40 20'></svg>)", true, 40, 20},
        {R"(<svg width="80px" height="40px" viewBox="10 10 40 20"/>)", true, 80, 40},
        {R"(<svg width="50%" height="40" viewBox="0 0 40 20"></svg>)", false, 0, 0},
        {R"(<svg width="80" height="80" viewBox="0 0 40 20"></svg>)", false, 0, 0},  // another aspect
        {R"(<svg width="80" viewBox="0 0 40 20"></svg>)", false, 0, 0},              // half a size
        {R"(<svg viewBox="0 0 40 20" preserveAspectRatio="none"></svg>)", false, 0, 0},
        {R"(<svg width="40" height="20"></svg>)", false, 0, 0},  // no viewBox
        {R"(<svg viewBox="0 0 0 20"></svg>)", false, 0, 0},
        {R"(<svgx viewBox="0 0 40 20"></svgx>)", false, 0, 0},
        {R"(<svg viewBox="0 0 40 20)", false, 0, 0},  // cut short
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        auto f = readSvgFrame(c.svg);
        ASSERT_EQ(f.has_value(), c.plain) << c.svg;
        if (!f) continue;
        EXPECT_FLOAT_EQ(f->width, c.width) << c.svg;
        EXPECT_FLOAT_EQ(f->height, c.height) << c.svg;
    }
}

namespace {

SDL_Surface* rasterise(const std::string& svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), int(svg.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}

const Uint8* pixel(SDL_Surface* s, int x, int y) {
    return static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch) + size_t(x) * 4;
}

}  // namespace

TEST(SvgFrame, BandsRasteriseToTheWholePicture) {
    // A gradient, a circle and a stroked frame crossing every band edge,
    // drawn at twice the document size from an offset viewBox. (Long sloped
    // edges are left out: the rasteriser steps them in fixed point, so they
    // drift by a fraction of a pixel down the picture, banded or not.)
    const std::string svg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="5 -10 60 80" width="60" height="80">
      <defs><linearGradient id="g" x1="0" y1="-10" x2="0" y2="70" gradientUnits="userSpaceOnUse">
        <stop offset="0" stop-color="#ff0000"/><stop offset="1" stop-color="#0000ff"/></linearGradient></defs>
      <rect x="5" y="-10" width="60" height="80" fill="url(#g)"/>
      <circle cx="35" cy="30" r="22" fill="#20c060" opacity="0.6"/>
      <rect x="12" y="-4" width="44" height="66" rx="6" fill="none" stroke="#000" stroke-width="3"/></svg>)svg";
    auto frame = readSvgFrame(svg);
    ASSERT_TRUE(frame);
    const int w = 120, h = 160, bands = 3;
    SDL_Surface* whole = rasterise(svg, w, h);
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->w, w);
    ASSERT_EQ(whole->h, h);
    int worst = 0;
    for (int b = 0; b < bands; ++b) {
        int y0 = h * b / bands, y1 = h * (b + 1) / bands;
        SDL_Surface* band = rasterise(svgBand(svg, *frame, w, h, y0, y1), w, y1 - y0);
        ASSERT_TRUE(band);
        ASSERT_EQ(band->w, w);
        ASSERT_EQ(band->h, y1 - y0);
        for (int y = 0; y < band->h; ++y)
            for (int x = 0; x < w; ++x)
                for (int k = 0; k < 4; ++k)
                    worst = std::max(worst, std::abs(int(pixel(band, x, y)[k]) - int(pixel(whole, x, y0 + y)[k])));
        SDL_FreeSurface(band);
    }
    SDL_FreeSurface(whole);
    EXPECT_LE(worst, 2) << "a band differs from the whole picture";
}
