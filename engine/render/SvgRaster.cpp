#include "engine/render/SvgRaster.hpp"

#include <SDL.h>

#include <cmath>

#include "nanosvg.h"
#include "nanosvgrast.h"

namespace fr::render {

std::shared_ptr<const SvgImage> SvgImage::parse(std::string text) {
    // The parser writes into its input.
    NSVGimage* image = nsvgParse(text.data(), "px", 96.0f);
    if (!image) return nullptr;
    if (!(image->width > 0.0f) || !(image->height > 0.0f)) {
        nsvgDelete(image);
        return nullptr;
    }
    return std::shared_ptr<const SvgImage>(new SvgImage(image));
}

SvgImage::~SvgImage() { nsvgDelete(image_); }

float SvgImage::width() const { return image_->width; }
float SvgImage::height() const { return image_->height; }

SvgImage::Fit SvgImage::fit(int w, int h) const {
    Fit f;
    if (w > 0 && h > 0) f.scale = std::min(float(w) / image_->width, float(h) / image_->height);
    else if (w > 0) f.scale = float(w) / image_->width;
    else if (h > 0) f.scale = float(h) / image_->height;
    // A side out of all proportion (a damaged document) is 0, not an overflow.
    auto side = [](float v) { return v > 0 && v <= float(kMaxSide) ? int(std::ceil(v)) : 0; };
    f.width = side(image_->width * f.scale);
    f.height = side(image_->height * f.scale);
    return f;
}

SDL_Surface* SvgImage::rasterise(const Fit& fit, int y0, int rows) const {
    if (fit.width <= 0 || rows <= 0 || y0 < 0 || y0 + rows > fit.height) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, fit.width, rows, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    NSVGrasterizer* r = nsvgCreateRasterizer();
    if (!r) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    // The band is the whole picture moved up by y0 and cut at `rows`.
    nsvgRasterize(r, image_, 0.0f, -float(y0), fit.scale, static_cast<unsigned char*>(s->pixels), s->w, s->h, s->pitch);
    nsvgDeleteRasterizer(r);
    return s;
}

}  // namespace fr::render
