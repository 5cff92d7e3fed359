#include "engine/render/DrawList.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.hpp"
#include "engine/render/SoftwareBlit.hpp"
#include "engine/render/TextureId.hpp"

namespace fr::render {

namespace {

// 64-bit hash of words fed in order.
struct Hasher {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    void word(std::uint64_t w) {
        h = (h ^ w) * 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (; n >= 8; n -= 8, b += 8) {
            std::uint64_t w;
            std::memcpy(&w, b, 8);
            word(w);
        }
        std::uint64_t tail = 0;
        std::memcpy(&tail, b, n);
        word(tail ^ (std::uint64_t(n) << 56));
    }
    void f(float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        word(u);
    }
};

void hashCommon(Hasher& h, const DrawOp& op) {
    h.word(std::uint64_t(op.kind) | std::uint64_t(op.clipped) << 8);
    h.word(textureId(op.texture));
    h.bytes(&op.color, sizeof op.color);
    if (op.clipped) h.bytes(&op.clip, sizeof op.clip);
}

// The SDL clip rect, set only when it changes; each run starts from SDL's own.
struct ClipState {
    bool on = false;
    SDL_Rect rect{};
};
ClipState& lastClip() { return Engine::state<ClipState>(); }

// Each run starts from SDL's own clip, whoever set it last.
void syncClip(SDL_Renderer* r) {
    ClipState& last = lastClip();
    last.on = SDL_RenderIsClipEnabled(r);
    if (last.on) SDL_RenderGetClipRect(r, &last.rect);
}

void setClip(SDL_Renderer* r, const SDL_Rect* clip) {
    ClipState& last = lastClip();
    if (!clip) {
        if (last.on || SDL_RenderIsClipEnabled(r)) SDL_RenderSetClipRect(r, nullptr);
        last.on = false;
        return;
    }
    if (last.on && SDL_RenderIsClipEnabled(r) && std::memcmp(&last.rect, clip, sizeof *clip) == 0) return;
    SDL_RenderSetClipRect(r, clip);
    last = {true, *clip};
}

// The clip SDL's own drawing gets: the op's, within the damage. False when
// nothing of the op is left to draw.
bool nativeClip(SDL_Renderer* r, const DrawOp& op, const SDL_Rect* damage) {
    if (!damage) {
        setClip(r, op.clipped ? &op.clip : nullptr);
        return true;
    }
    SDL_Rect c = *damage;
    if (op.clipped && !SDL_IntersectRect(&op.clip, damage, &c)) return false;
    setClip(r, &c);
    return true;
}

// The fast paths work out their pixels within the op's own clip and write
// only inside the damage they were given.
void softClip(SDL_Renderer* r, const DrawOp& op) { setClip(r, op.clipped ? &op.clip : nullptr); }

// The corners of a quad on the target.
struct Corners {
    Vec3 tl, tr, br, bl;
    float minX, maxX, minY, maxY;
};
Corners cornersOf(const DrawOp& op) {
    const Affine& m = op.map;
    const Rect& r = op.rect;
    Corners c{
        m.apply({r.x, r.y + r.h}), m.apply({r.x + r.w, r.y + r.h}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y}), 0, 0, 0, 0};
    c.minX = std::min({c.tl.x, c.tr.x, c.br.x, c.bl.x});
    c.maxX = std::max({c.tl.x, c.tr.x, c.br.x, c.bl.x});
    c.minY = std::min({c.tl.y, c.tr.y, c.br.y, c.bl.y});
    c.maxY = std::max({c.tl.y, c.tr.y, c.br.y, c.bl.y});
    return c;
}

// An upright, unrotated quad is a fill or a plain copy onto `dst`; `fast`
// when the software paths draw it, which set exactly the pixels of `dst`
// rounded to whole pixels.
struct Plain {
    bool plain = false, fast = false;
    SDL_FRect dst{};
    bool oneToOne = false;
};
Plain planOf(SDL_Renderer* sdl, const DrawOp& op, const Corners& c) {
    Plain p;
    const Affine& m = op.map;
    SDL_Texture* tex = op.texture;
    bool axisAligned = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f;
    bool upright = c.br.x > c.tl.x && c.br.y > c.tl.y;
    bool fullUv = op.u0 == 0 && op.v0 == 0 && op.u1 == 1 && op.v1 == 1;
    if (!axisAligned || (tex && !(upright && fullUv))) return p;
    p.plain = true;
    p.dst = {c.minX, c.minY, c.maxX - c.minX, c.maxY - c.minY};
    const bool software = sdl && soft::isSoftware(sdl);
    if (!tex) {
        p.fast = software && op.color.a < 255;
        return p;
    }
    // Within a pixel of the texture's own size: copy 1:1 on whole pixels, which
    // the software renderer does far faster than a scaled copy.
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    SDL_FRect& dst = p.dst;
    p.oneToOne = std::fabs(dst.w - float(tw)) <= 1.0f && std::fabs(dst.h - float(th)) <= 1.0f;
    if (p.oneToOne)
        dst = {std::round(dst.x + (dst.w - float(tw)) / 2), std::round(dst.y + (dst.h - float(th)) / 2), float(tw), float(th)};
    const SDL_Color sc = op.color;
    bool untouched = p.oneToOne && sc.r == 255 && sc.g == 255 && sc.b == 255 && sc.a == 255;
    p.fast = software && (!untouched || soft::drawsToScreen(sdl)) && soft::canCopy(sdl, tex);
    return p;
}

void runQuad(SDL_Renderer* sdl, const DrawOp& op, const SDL_Rect* damage) {
    const Affine& m = op.map;
    const Rect& r = op.rect;
    SDL_Texture* tex = op.texture;
    const SDL_Color sc = op.color;
    const Corners c = cornersOf(op);
    const Vec3 &tl = c.tl, &tr = c.tr, &br = c.br, &bl = c.bl;
    bool fullUv = op.u0 == 0 && op.v0 == 0 && op.u1 == 1 && op.v1 == 1;
    const bool software = soft::isSoftware(sdl);
    if (Plain p = planOf(sdl, op, c); p.plain) {
        // The common case: a fill or a plain copy (fast in the software renderer).
        if (p.fast) {
            softClip(sdl, op);
            if (tex ? soft::copy(sdl, tex, p.dst, sc) : soft::fill(sdl, p.dst, sc)) return;
        }
        if (!nativeClip(sdl, op, damage)) return;
        if (!tex) {
            SDL_SetRenderDrawColor(sdl, sc.r, sc.g, sc.b, sc.a);
            SDL_RenderFillRectF(sdl, &p.dst);
            return;
        }
        const SDL_FRect dst = p.dst;
        SDL_SetTextureColorMod(tex, sc.r, sc.g, sc.b);
        SDL_SetTextureAlphaMod(tex, sc.a);
        SDL_RenderCopyF(sdl, tex, nullptr, &dst);
        return;
    }
    // Rotated, mirrored or sheared. The software renderer's own ways (a
    // rotated copy of the picture per call, or triangles) are slow.
    if (tex && fullUv && software) {
        const SDL_FPoint corners[4] = {{tl.x, tl.y}, {tr.x, tr.y}, {br.x, br.y}, {bl.x, bl.y}};
        softClip(sdl, op);
        if (soft::copyQuad(sdl, tex, corners, sc)) return;
    }
    if (!nativeClip(sdl, op, damage)) return;
    // On other renderers, rotated but not sheared or mirrored: a rotated copy.
    float det = m.a * m.d - m.b * m.c;
    if (tex && fullUv && det < 0 && std::fabs(m.a * m.c + m.b * m.d) < 1e-3f * std::fabs(det)) {
        float w = std::sqrt(m.a * m.a + m.b * m.b) * std::fabs(r.w), h = std::sqrt(m.c * m.c + m.d * m.d) * std::fabs(r.h);
        Vec3 centre = m.apply({r.x + r.w / 2, r.y + r.h / 2});
        SDL_FRect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        double angle = std::atan2(m.b, m.a) * 180.0 / kPi;
        SDL_SetTextureColorMod(tex, sc.r, sc.g, sc.b);
        SDL_SetTextureAlphaMod(tex, sc.a);
        SDL_RenderCopyExF(sdl, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
        return;
    }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_Vertex v[4] = {
        {{tl.x, tl.y}, sc, {op.u0, op.v0}},
        {{tr.x, tr.y}, sc, {op.u1, op.v0}},
        {{br.x, br.y}, sc, {op.u1, op.v1}},
        {{bl.x, bl.y}, sc, {op.u0, op.v1}},
    };
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(sdl, tex, v, 4, idx, 6);
}

void runClear(SDL_Renderer* sdl, const DrawOp& op, const SDL_Rect* damage) {
    const SDL_Color c = op.color;
    if (!damage) {
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        SDL_RenderClear(sdl);  // the whole target, whatever the clip
        return;
    }
    // A clear of part of the screen sets its pixels as a whole clear does.
    if (SDL_Surface* screen = soft::screenSurface(sdl)) {
        SDL_RenderFlush(sdl);
        SDL_FillRect(screen, damage, SDL_MapRGBA(screen->format, c.r, c.g, c.b, c.a));
        return;
    }
    setClip(sdl, damage);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(sdl, damage);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
}

}  // namespace

void DrawList::begin(int width, int height, SDL_Renderer* r) {
    width_ = width;
    height_ = height;
    renderer_ = r;
    ops_.clear();
    vertices_.clear();
    indices_.clear();
}

bool DrawList::finish(DrawOp& op, float x0, float y0, float x1, float y1) {
    // A pixel of margin: SDL and the fast paths round edges their own ways.
    SDL_Rect b{toPixels(std::floor(x0)) - 1, toPixels(std::floor(y0)) - 1, 0, 0};
    b.w = toPixels(std::ceil(x1)) + 1 - b.x;
    b.h = toPixels(std::ceil(y1)) + 1 - b.y;
    SDL_Rect target{0, 0, width_, height_};
    if (!SDL_IntersectRect(&b, &target, &op.bounds)) return false;
    if (op.clipped && !SDL_IntersectRect(&op.bounds, &op.clip, &op.bounds)) return false;
    return true;
}

void DrawList::addClear(SDL_Color c) {
    DrawOp op;
    op.kind = DrawOp::Kind::Clear;
    op.color = c;
    op.bounds = {0, 0, width_, height_};
    Hasher h;
    hashCommon(h, op);
    op.hash = h.h;
    ops_.push_back(op);
}

void DrawList::addQuad(DrawOp op) {
    op.kind = DrawOp::Kind::Quad;
    const Affine& m = op.map;
    const Rect& r = op.rect;
    Vec3 p[4] = {m.apply({r.x, r.y}), m.apply({r.x + r.w, r.y}), m.apply({r.x, r.y + r.h}), m.apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec3& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    if (!finish(op, x0, y0, x1, y1)) return;
    Hasher h;
    hashCommon(h, op);
    // What the fast paths draw depends on whole pixels only: a picture that
    // moves by a fraction of one draws the same pixels and changes nothing.
    if (Plain plan = planOf(renderer_, op, cornersOf(op)); plan.plain && plan.fast) {
        h.word(std::uint64_t(0xfa57));
        for (float v : {plan.dst.x, plan.dst.y, plan.dst.x + plan.dst.w, plan.dst.y + plan.dst.h})
            h.word(std::uint64_t(std::int64_t(toPixels(std::round(v)))));
    } else {
        for (float v : {m.a, m.b, m.c, m.d, m.tx, m.ty, r.x, r.y, r.w, r.h, op.u0, op.v0, op.u1, op.v1}) h.f(v);
    }
    op.hash = h.h;
    ops_.push_back(op);
}

void DrawList::addGeometry(SDL_Texture* texture, const SDL_Vertex* v, int vertices, const int* indices, int count, bool clipped,
                           const SDL_Rect& clip) {
    if (vertices <= 0 || count <= 0) return;
    DrawOp op;
    op.kind = DrawOp::Kind::Geometry;
    op.texture = texture;
    op.clipped = clipped;
    op.clip = clip;
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    for (int i = 1; i < vertices; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
    }
    if (!finish(op, x0, y0, x1, y1)) return;
    op.firstVertex = int(vertices_.size());
    op.vertexCount = vertices;
    op.firstIndex = int(indices_.size());
    op.indexCount = count;
    vertices_.insert(vertices_.end(), v, v + vertices);
    indices_.insert(indices_.end(), indices, indices + count);
    Hasher h;
    hashCommon(h, op);
    h.bytes(v, sizeof(SDL_Vertex) * size_t(vertices));
    h.bytes(indices, sizeof(int) * size_t(count));
    op.hash = h.h;
    ops_.push_back(op);
}

void DrawList::runOp(SDL_Renderer* r, const DrawOp& op, const SDL_Rect* damage) const {
    switch (op.kind) {
        case DrawOp::Kind::Clear:
            runClear(r, op, damage);
            break;
        case DrawOp::Kind::Quad:
            runQuad(r, op, damage);
            break;
        case DrawOp::Kind::Geometry:
            if (!nativeClip(r, op, damage)) return;
            if (op.texture) {
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
            }
            SDL_RenderGeometry(r, op.texture, vertices_.data() + op.firstVertex, op.vertexCount, indices_.data() + op.firstIndex,
                               op.indexCount);
            break;
    }
}

// A clear, or an opaque picture that the fast paths copy over all of `area`.
size_t DrawList::firstShown(SDL_Renderer* r, const SDL_Rect& area) const {
    syncClip(r);
    for (size_t k = ops_.size(); k-- > 0;) {
        const DrawOp& op = ops_[k];
        SDL_Rect both;
        if (!SDL_IntersectRect(&op.bounds, &area, &both) || !SDL_RectEquals(&both, &area)) continue;
        if (op.kind == DrawOp::Kind::Clear) return k;
        if (op.kind != DrawOp::Kind::Quad || !op.texture || op.color.a != 255) continue;
        Plain p = planOf(r, op, cornersOf(op));
        if (!p.plain || !p.fast) continue;
        softClip(r, op);
        if (soft::hidesArea(r, op.texture, p.dst, area)) return k;
    }
    return 0;
}

void DrawList::run(SDL_Renderer* r, const SDL_Rect* damage) const {
    if (!r) return;
    // Over part of the screen, what an opaque picture hides is not drawn:
    // the pixels come out the same.
    runRange(r, damage, damage && soft::isSoftware(r) ? firstShown(r, *damage) : 0, ops_.size());
}

void DrawList::runRange(SDL_Renderer* r, const SDL_Rect* damage, size_t first, size_t end) const {
    if (!r) return;
    syncClip(r);
    soft::setDamage(damage);
    for (size_t k = first; k < std::min(end, ops_.size()); ++k) {
        const DrawOp& op = ops_[k];
        if (damage && !SDL_HasIntersection(&op.bounds, damage)) continue;
        runOp(r, op, damage);
    }
    soft::setDamage(nullptr);
    setClip(r, nullptr);
}

}  // namespace fr::render
