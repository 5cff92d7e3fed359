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
    if (external_ || sprite.empty()) return;
    Rect r = drawRect();
    Vec2 ps = render::pixelScale(ctx.worldToPixel * world);
    int pw = int(std::ceil(std::fabs(r.w) * ps.x)), ph = int(std::ceil(std::fabs(r.h) * ps.y));
    if (pw > 0 && ph > 0) render::requestTexture(sprite.path, pw, ph);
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
    int pw = int(std::ceil(std::fabs(r.w) * ps.x)), ph = int(std::ceil(std::fabs(r.h) * ps.y));
    if (pw <= 0 || ph <= 0 || ctx.apply(color).a <= 0.002f) return;
    render::TextureRef t = render::imageTexture(sprite.path, pw, ph);
    if (!t.texture) return;
    if (t.placeholder) {
        render::drawQuad(ctx, t.texture, m, r, {1, 1, 1, color.a});
        return;
    }
    if (preserveAspect && t.height > 0) r = fitAspect(r, float(t.width) / float(t.height));
    render::drawQuad(ctx, t.texture, m, r, color);
}

}  // namespace fr
