#include "engine/render/DrawContext.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SoftwareBlit.hpp"
#include "engine/render/TextureCache.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace fr {

void DrawContext::pushTint(Color c) {
    tints_.push_back(tint);
    tint = apply(c);
}

void DrawContext::popTint() {
    if (tints_.empty()) return;
    tint = tints_.back();
    tints_.pop_back();
}

void DrawContext::pushClip(float x0, float y0, float x1, float y1) {
    if (!clips_.empty()) {
        const Clip& p = clips_.back();
        x0 = std::max(x0, p.x0); y0 = std::max(y0, p.y0);
        x1 = std::min(x1, p.x1); y1 = std::min(y1, p.y1);
    }
    clips_.push_back({x0, y0, std::max(x0, x1), std::max(y0, y1)});
    applyClip();
}

void DrawContext::popClip() {
    if (clips_.empty()) return;
    clips_.pop_back();
    applyClip();
}

void DrawContext::notePaintsOpaque(float x0, float y0, float x1, float y1) {
    if (!findOccluders || warming || clipped() || tint.a < 0.999f) return;
    // On the screen, covering the game's area is enough: the letterbox is drawn over the rest.
    const bool screen = camera && !camera->offscreen;
    const float left = screen ? float(Screen::originX()) : 0, top = screen ? float(Screen::originY()) : 0;
    const float right = screen ? left + float(Screen::width()) : float(targetWidth);
    const float bottom = screen ? top + float(Screen::height()) : float(targetHeight);
    if (x0 <= left + 0.5f && y0 <= top + 0.5f && x1 >= right - 0.5f && y1 >= bottom - 0.5f) occluder = sequence;
}

void DrawContext::applyClip() {
    if (!sdl) return;
    if (clips_.empty()) {
        SDL_RenderSetClipRect(sdl, nullptr);
        return;
    }
    const Clip& c = clips_.back();
    SDL_Rect r{toPixels(std::floor(c.x0)), toPixels(std::floor(c.y0)), 0, 0};
    r.w = std::max(0, toPixels(std::ceil(c.x1)) - r.x);
    r.h = std::max(0, toPixels(std::ceil(c.y1)) - r.y);
    // An empty SDL clip rect means "no clip": keep a 1-pixel rect off-target instead.
    if (r.w == 0 || r.h == 0) r = SDL_Rect{-4, -4, 1, 1};
    SDL_RenderSetClipRect(sdl, &r);
}

namespace render {

Vec2 pixelScale(const Affine& m) {
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

static SDL_Color toSdl(Color c) {
    auto b = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

void drawQuad(DrawContext& ctx, SDL_Texture* tex, const Affine& m, Rect r, Color color,
              float u0, float v0, float u1, float v1) {
    Color c = ctx.apply(color);
    if (c.a <= 0.002f || r.w == 0 || r.h == 0) return;
    Vec3 tl = m.apply({r.x, r.y + r.h});
    Vec3 br = m.apply({r.x + r.w, r.y});
    SDL_Color sc = toSdl(c);
    Vec3 tr = m.apply({r.x + r.w, r.y + r.h});
    Vec3 bl = m.apply({r.x, r.y});
    // Nothing on the target: skip (also keeps SDL away from huge off-screen blits).
    float minX = std::min({tl.x, tr.x, br.x, bl.x}), maxX = std::max({tl.x, tr.x, br.x, bl.x});
    float minY = std::min({tl.y, tr.y, br.y, bl.y}), maxY = std::max({tl.y, tr.y, br.y, bl.y});
    if (maxX < 0 || maxY < 0 || minX > float(ctx.targetWidth) || minY > float(ctx.targetHeight)) return;
    ++stats().drawCalls;
    bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    bool upright = br.x > tl.x && br.y > tl.y;
    bool fullUv = u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1;
    if (axisAligned && (!tex || (upright && fullUv))) {
        // The common case: a fill or a plain copy (fast in the software renderer).
        SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
        bool software = soft::isSoftware(ctx.sdl);
        if (!tex) {
            if (software && sc.a < 255 && soft::fill(ctx.sdl, dst, sc)) return;
            SDL_SetRenderDrawColor(ctx.sdl, sc.r, sc.g, sc.b, sc.a);
            SDL_RenderFillRectF(ctx.sdl, &dst);
            return;
        }
        // Within a pixel of the texture's own size: copy 1:1 on whole pixels, which
        // the software renderer does far faster than a scaled copy.
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        bool oneToOne = std::fabs(dst.w - float(tw)) <= 1.0f && std::fabs(dst.h - float(th)) <= 1.0f;
        if (oneToOne)
            dst = {std::round(dst.x + (dst.w - float(tw)) / 2), std::round(dst.y + (dst.h - float(th)) / 2), float(tw), float(th)};
        if (software) {
            bool plain = oneToOne && sc.r == 255 && sc.g == 255 && sc.b == 255 && sc.a == 255;
            if ((!plain || soft::drawsToScreen(ctx.sdl)) && soft::copy(ctx.sdl, tex, dst, sc)) return;
        }
        SDL_SetTextureColorMod(tex, sc.r, sc.g, sc.b);
        SDL_SetTextureAlphaMod(tex, sc.a);
        SDL_RenderCopyF(ctx.sdl, tex, nullptr, &dst);
        return;
    }
    // Rotated, mirrored or sheared. The software renderer's own ways (a
    // rotated copy of the picture per call, or triangles) are slow.
    if (tex && fullUv && soft::isSoftware(ctx.sdl)) {
        const SDL_FPoint corners[4] = {{tl.x, tl.y}, {tr.x, tr.y}, {br.x, br.y}, {bl.x, bl.y}};
        if (soft::copyQuad(ctx.sdl, tex, corners, sc)) return;
    }
    // On other renderers, rotated but not sheared or mirrored: a rotated copy.
    float det = m.a * m.d - m.b * m.c;
    if (tex && fullUv && det < 0 && std::fabs(m.a * m.c + m.b * m.d) < 1e-3f * std::fabs(det)) {
        float w = std::sqrt(m.a * m.a + m.b * m.b) * std::fabs(r.w), h = std::sqrt(m.c * m.c + m.d * m.d) * std::fabs(r.h);
        Vec3 centre = m.apply({r.x + r.w / 2, r.y + r.h / 2});
        SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        double angle = std::atan2(m.b, m.a) * 180.0 / kPi;
        SDL_SetTextureColorMod(tex, sc.r, sc.g, sc.b);
        SDL_SetTextureAlphaMod(tex, sc.a);
        SDL_RenderCopyExF(ctx.sdl, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
        return;
    }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_Vertex v[4] = {
        {{tl.x, tl.y}, sc, {u0, v0}},
        {{tr.x, tr.y}, sc, {u1, v0}},
        {{br.x, br.y}, sc, {u1, v1}},
        {{bl.x, bl.y}, sc, {u0, v1}},
    };
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(ctx.sdl, tex, v, 4, idx, 6);
}

}  // namespace render
}  // namespace fr
