/*
 * Draws the first available of three sources in the object's rectangle: an outside texture, the
 * sprite file, or a flat rectangle of `color`. prefetch() and draw() round the pixel size in the
 * same way, so the texture requested by the first fits the lookup of the second; keep the two in
 * step. prefetch() also reports the area that an opaque picture covers.
 */
#include "engine/ui/Image.hpp"

#include <cmath>

#include "engine/data/Registry.hpp"
#include "engine/render/TextureCache.hpp"

namespace fr {

FR_REGISTER(Image) {
    t.base<Graphic>();
    t.field("sprite", &Image::sprite).field("preserveAspect", &Image::preserveAspect);
}

void Image::setTexture(SDL_Texture* texture, int width, int height) {
    external_ = texture;
    extW_ = width;
    extH_ = height;
}

// Leaves the size alone when there is no outside texture and no sprite whose size can be read.
void Image::SetNativeSize() {
    int w = 0, h = 0;
    if (external_) {
        w = extW_;
        h = extH_;
    } else if (sprite.empty() || !render::imageNativeSize(sprite.path, w, h)) {
        return;
    }
    transform().setSizeDelta({float(w), float(h)});
}

// Gives the largest centred rectangle of ratio `aspect` inside `r`: 200x100 with aspect 1 becomes
// 100x100, moved 50 to the right. A zero height comes back as it is, since the ratio divides by
// it.
static Rect fitAspect(Rect r, float aspect) {
    if (aspect <= 0 || r.h == 0) return r;
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        return {r.x + (r.w - w) / 2, r.y, w, r.h};
    }
    float h = r.w / aspect;
    return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

void Image::prefetch(DrawContext& ctx, const Affine& world) {
    if (external_) return;
    Rect r = drawRect();
    Affine m = ctx.worldToPixel * world;
    Vec2 ps = render::pixelScale(m);
    int pw = toPixels(std::ceil(std::fabs(r.w) * ps.x)), ph = toPixels(std::ceil(std::fabs(r.h) * ps.y));
    if (pw <= 0 || ph <= 0) return;
    bool opaque = color.a >= 0.999f;
    if (!sprite.empty()) {
        render::requestTexture(sprite.path, pw, ph, ctx.warming);
        render::TextureRef t = render::cachedTexture(sprite.path, pw, ph);
        // A sprite counts as opaque only once its texture is cached; the area reported then leaves
        // out the bars beside a fitted picture.
        opaque = opaque && t.texture && t.opaque;
        if (opaque && preserveAspect && t.height > 0) r = fitAspect(r, float(t.width) / float(t.height));
    }
    // An upright opaque picture may hide what is drawn before it.
    if (opaque && std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f) {
        Vec3 a = m.apply({r.x, r.y}), b = m.apply({r.x + r.w, r.y + r.h});
        ctx.notePaintsOpaque(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    }
}

void Image::draw(DrawContext& ctx, const Affine& world) {
    Rect r = drawRect();
    Affine m = ctx.worldToPixel * world;
    if (external_) {
        if (preserveAspect && extH_ > 0) r = fitAspect(r, float(extW_) / float(extH_));
        render::drawQuad(ctx, external_, m, r, color);
        return;
    }
    if (sprite.empty()) {
        render::drawQuad(ctx, nullptr, m, r, color);
        return;
    }
    Vec2 ps = render::pixelScale(m);
    int pw = toPixels(std::ceil(std::fabs(r.w) * ps.x)), ph = toPixels(std::ceil(std::fabs(r.h) * ps.y));
    if (pw <= 0 || ph <= 0 || ctx.apply(color).a <= 0.002f) return;
    render::TextureRef t = render::imageTexture(sprite.path, pw, ph);
    if (!t.texture) return;
    // A placeholder fills the whole rectangle, with no aspect fit, and takes only the alpha of
    // `color`.
    if (t.placeholder) {
        render::drawQuad(ctx, t.texture, m, r, {1, 1, 1, color.a});
        return;
    }
    if (preserveAspect && t.height > 0) r = fitAspect(r, float(t.width) / float(t.height));
    render::drawQuad(ctx, t.texture, m, render::contentRect(t, r), color);
}

}  // namespace fr
