/*
 * Holds the tint and clip that drawables inherit, and turns their draw calls into operations on a
 * DrawList. With a recording list set, an operation waits there; otherwise it goes into a shared
 * list that is reset and run at once. Pushes and pops must pair up around a subtree, or its tint
 * or clip carries over to what is drawn next.
 */
#include "engine/render/DrawContext.hpp"

#include "engine/core/Engine.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/SoftwareBlit.hpp"
#include "engine/render/TextureCache.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace fr {

// Saves the combined tint before multiplying, so a pop restores it exactly: alpha 0.5 pushed on
// 0.5 draws at 0.25.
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
        x0 = std::max(x0, p.x0);
        y0 = std::max(y0, p.y0);
        x1 = std::min(x1, p.x1);
        y1 = std::min(y1, p.y1);
    }
    // Clips that don't overlap collapse to zero size instead of a negative one, and anything
    // nested inside stays empty.
    clips_.push_back({x0, y0, std::max(x0, x1), std::max(y0, y1)});
}

void DrawContext::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

void DrawContext::notePaintsOpaque(float x0, float y0, float x1, float y1) {
    // A clip could cut the painted area and a translucent tint would let what is beneath show
    // through, so neither may hide earlier drawables.
    if (!findOccluders || warming || clipped() || tint.a < 0.999f) return;
    // On the screen, covering the game's area is enough: the letterbox is drawn over the rest.
    const bool screen = camera && !camera->offscreen;
    const float left = screen ? float(Screen::originX()) : 0, top = screen ? float(Screen::originY()) : 0;
    const float right = screen ? left + float(Screen::width()) : float(targetWidth);
    const float bottom = screen ? top + float(Screen::height()) : float(targetHeight);
    // Half a pixel of slack absorbs rounding. A later cover overwrites an earlier one, so the last
    // is kept.
    if (x0 <= left + 0.5f && y0 <= top + 0.5f && x1 >= right - 0.5f && y1 >= bottom - 0.5f) occluder = sequence;
}

bool DrawContext::clipRect(SDL_Rect& r) const {
    if (clips_.empty()) return false;
    const Clip& c = clips_.back();
    // Rounds outwards to keep partly covered pixels: 10.4 to 20.2 becomes x 10, width 11.
    r = SDL_Rect{toPixels(std::floor(c.x0)), toPixels(std::floor(c.y0)), 0, 0};
    r.w = std::max(0, toPixels(std::ceil(c.x1)) - r.x);
    r.h = std::max(0, toPixels(std::ceil(c.y1)) - r.y);
    // An empty SDL clip rect means "no clip": keep a 1-pixel rect off-target instead.
    if (r.w == 0 || r.h == 0) r = SDL_Rect{-4, -4, 1, 1};
    return true;
}

namespace render {

// Lengths of the mapped unit axes, so rotation doesn't change them: a = 3, b = 4 gives 5.
Vec2 pixelScale(const Affine& m) { return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)}; }

static SDL_Color toSdl(Color c) {
    // Clamped first, since tints above 1 would overflow a byte; 0.5 becomes 128.
    auto b = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

namespace {

// Outside a recorded frame, an op is drawn as soon as it is made, through
// this list.
struct DrawNow {
    DrawList list;
};

DrawList& target(DrawContext& ctx) {
    if (ctx.list) return *ctx.list;
    DrawList& now = Engine::state<DrawNow>().list;
    // Empties the shared list, so the previous immediate operation isn't drawn again.
    now.begin(ctx.targetWidth, ctx.targetHeight);
    return now;
}

void flush(DrawContext& ctx, DrawList& list) {
    // A recording list is left for its owner to run.
    if (&list != ctx.list) list.run(ctx.sdl);
}

}  // namespace

void drawQuad(DrawContext& ctx, SDL_Texture* tex, const Affine& m, Rect r, Color color, float u0, float v0, float u1, float v1) {
    Color c = ctx.apply(color);
    // Only a size of exactly zero is skipped; negative sizes go on as mirrored quads.
    if (c.a <= 0.002f || r.w == 0 || r.h == 0) return;
    // Local y points up and pixel y down, so the top edge is r.y + r.h.
    Vec3 tl = m.apply({r.x, r.y + r.h});
    Vec3 br = m.apply({r.x + r.w, r.y});
    Vec3 tr = m.apply({r.x + r.w, r.y + r.h});
    Vec3 bl = m.apply({r.x, r.y});
    // Nothing on the target: skip (also keeps SDL away from huge off-screen blits).
    float minX = std::min({tl.x, tr.x, br.x, bl.x}), maxX = std::max({tl.x, tr.x, br.x, bl.x});
    float minY = std::min({tl.y, tr.y, br.y, bl.y}), maxY = std::max({tl.y, tr.y, br.y, bl.y});
    if (maxX < 0 || maxY < 0 || minX > float(ctx.targetWidth) || minY > float(ctx.targetHeight)) return;
    ++stats().drawCalls;
    DrawOp op;
    op.texture = tex;
    op.color = toSdl(c);
    op.map = m;
    op.rect = r;
    op.u0 = u0;
    op.v0 = v0;
    op.u1 = u1;
    op.v1 = v1;
    // The clip is copied into the operation now, because the stack will have changed by the time a
    // recorded list runs.
    op.clipped = ctx.clipRect(op.clip);
    DrawList& list = target(ctx);
    list.addQuad(op);
    flush(ctx, list);
}

// Vertex colours are passed on as given: the clip is applied here, but the context's tint is not.
void drawGeometry(DrawContext& ctx, SDL_Texture* tex, const SDL_Vertex* vertices, int count, const int* indices, int indexCount) {
    SDL_Rect clip{};
    bool clipped = ctx.clipRect(clip);
    DrawList& list = target(ctx);
    list.addGeometry(tex, vertices, count, indices, indexCount, clipped, clip);
    flush(ctx, list);
}

}  // namespace render
}  // namespace fr
