#include "engine/render/SoftwareBlit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Math.hpp"
#include "engine/render/TextureId.hpp"

namespace fr::render::soft {

namespace {

// The scratch holds this many rows at most; taller areas go in strips.
constexpr int kStripRows = 128;

// The screen its renderer draws into, set as the renderer starts and stops:
// a test's reset keeps it, as it keeps the started renderer.
struct ScreenTarget {
    static constexpr bool kKeptOnReset = true;
    SDL_Renderer* owner = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Window* window = nullptr;  // its surface is the screen (a software window)
};
ScreenTarget& screenTargetState() { return Engine::state<ScreenTarget>(); }

// Per row of a texture: the pixels that show anything ([first, last]) and the
// longest run that hides what is behind it ([opaqueFrom, opaqueTo)). Worked
// out once per texture (by its id), when the fast paths first read it.
struct RowSpan {
    int first, last, opaqueFrom, opaqueTo;
};
struct SpanCache {
    std::unordered_map<std::uint64_t, std::vector<RowSpan>> byTexture;
    std::size_t rows = 0;
};

// What the paths keep between calls; a test's reset starts them over. The
// scratch is a texture of its owner, which frees it through release()
// before it goes; whatever is left goes with this, while the owner still runs.
struct BlitState {
    SDL_Renderer* scratchOwner = nullptr;
    SDL_Texture* scratch = nullptr;
    int scratchW = 0, scratchH = 0;
    bool damaged = false;
    SDL_Rect damage{};
    SpanCache spans;
    SDL_Renderer* askedSoftware = nullptr;  // the renderer isSoftware() last looked up
    bool software = false;

    BlitState() = default;
    BlitState(const BlitState&) = delete;
    BlitState& operator=(const BlitState&) = delete;
    ~BlitState() {
        if (scratch) SDL_DestroyTexture(scratch);
    }
};
BlitState& blit() { return Engine::state<BlitState>(); }

// Screens these paths draw into: four bytes a pixel, alpha (or padding) last.
bool rgbaOrder(Uint32 f) { return f == SDL_PIXELFORMAT_RGBA32 || f == SDL_PIXELFORMAT_XBGR8888; }
bool bgraOrder(Uint32 f) { return f == SDL_PIXELFORMAT_ARGB8888 || f == SDL_PIXELFORMAT_RGB888; }

// The screen surface of the renderer, drawn to or not.
SDL_Surface* screenOf(SDL_Renderer* r) {
    const ScreenTarget& t = screenTargetState();
    if (r != t.owner) return nullptr;
    SDL_Surface* s = t.window ? SDL_GetWindowSurface(t.window) : t.surface;
    if (!s || !(rgbaOrder(s->format->format) || bgraOrder(s->format->format))) return nullptr;
    return s;
}

// The destination in whole pixels, cut to the target and the clip rect.
// Where a pixel's value comes from is worked out over `visible`, so that it
// is the same whatever part of the screen is being redrawn.
struct Area {
    int x0, y0, x1, y1;  // the whole destination
    SDL_Rect visible;    // the part that can change
    SDL_Rect write;      // the part written now: visible, within the damage
};

bool areaOf(SDL_Renderer* r, const SDL_FRect& dst, Area& a) {
    a.x0 = toPixels(std::round(dst.x));
    a.y0 = toPixels(std::round(dst.y));
    a.x1 = toPixels(std::round(dst.x + dst.w));
    a.y1 = toPixels(std::round(dst.y + dst.h));
    if (a.x1 <= a.x0 || a.y1 <= a.y0) return false;
    int tw = 0, th = 0;
    if (SDL_GetRendererOutputSize(r, &tw, &th) != 0) return false;
    SDL_Rect bounds{0, 0, tw, th};
    if (SDL_RenderIsClipEnabled(r)) {
        SDL_Rect clip;
        SDL_RenderGetClipRect(r, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds)) return false;
    }
    SDL_Rect whole{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
    if (!SDL_IntersectRect(&whole, &bounds, &a.visible)) return false;
    a.write = a.visible;
    const BlitState& b = blit();
    return !b.damaged || SDL_IntersectRect(&a.visible, &b.damage, &a.write);
}

// Locks w x h pixels of the scratch texture for writing.
Uint32* lockScratch(SDL_Renderer* r, int w, int h, int& pitchPixels) {
    BlitState& b = blit();
    if (b.scratchOwner != r || w > b.scratchW || h > b.scratchH) {
        // Another renderer's scratch went with it, or goes with it.
        if (b.scratch && b.scratchOwner == r) SDL_DestroyTexture(b.scratch);
        b.scratch = nullptr;
        int nw = std::max(w, b.scratchOwner == r ? b.scratchW : 0), nh = std::max(h, b.scratchOwner == r ? b.scratchH : 0);
        b.scratch = SDL_CreateTexture(r, textureFormat(r), SDL_TEXTUREACCESS_STREAMING, nw, nh);
        b.scratchOwner = r;
        b.scratchW = b.scratch ? nw : 0;
        b.scratchH = b.scratch ? nh : 0;
        if (!b.scratch) return nullptr;
        SDL_SetTextureBlendMode(b.scratch, SDL_BLENDMODE_BLEND);
    }
    SDL_Rect rect{0, 0, w, h};
    void* pixels = nullptr;
    int pitch = 0;
    // Locking also runs any queued copy that still reads the scratch.
    if (SDL_LockTexture(b.scratch, &rect, &pixels, &pitch) != 0) return nullptr;
    pitchPixels = pitch / 4;
    return static_cast<Uint32*>(pixels);
}

bool present(SDL_Renderer* r, const SDL_Rect& to) {
    SDL_Texture* scratch = blit().scratch;
    SDL_UnlockTexture(scratch);
    SDL_Rect from{0, 0, to.w, to.h};
    return SDL_RenderCopy(r, scratch, &from, &to) == 0;
}

// A colour as a pixel of the renderer's textures (bytes R, G, B, A in memory,
// or B, G, R, A).
Uint32 pack(SDL_Renderer* r, SDL_Color c) {
    Uint8 b[4] = {c.r, c.g, c.b, c.a};
    if (textureFormat(r) != SDL_PIXELFORMAT_RGBA32) std::swap(b[0], b[2]);
    Uint32 v;
    SDL_memcpy(&v, b, 4);
    return v;
}

// The screen surface, when the renderer is drawing into it right now.
SDL_Surface* screenTarget(SDL_Renderer* r) { return SDL_GetRenderTarget(r) ? nullptr : screenOf(r); }

Uint32* screenRow(SDL_Surface* screen, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + size_t(y) * size_t(screen->pitch));
}

// Four RGBA32 pixels at a time. Each pixel's bytes are split into two pairs
// of 16-bit lanes, (R, B) and (G, A), so that a byte times a byte fits a lane.
using Px4 = Uint32 __attribute__((vector_size(16)));
using Lanes = Uint16 __attribute__((vector_size(16)));

inline Px4 load4(const Uint32* p) {
    Px4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store4(Uint32* p, Px4 v) { std::memcpy(p, &v, sizeof v); }
inline Lanes lo(Px4 v) { return (Lanes)(v & 0x00ff00ffu); }         // R, B
inline Lanes hi(Px4 v) { return (Lanes)((v >> 8) & 0x00ff00ffu); }  // G, A
inline Px4 join(Lanes rb, Lanes ga) { return (Px4)rb | ((Px4)ga << 8); }
// x / 255 rounded, for x up to 255 * 255.
inline Lanes div255(Lanes x) {
    Lanes t = x + 128;
    return (t + (t >> 8)) >> 8;
}
// The alpha of each pixel in both lanes of its pairs.
inline Lanes alphas(Px4 v) {
    Px4 a = v >> 24;
    return (Lanes)(a | (a << 16));
}

// colour = src * a + dst * (1 - a), alpha = a + dst alpha * (1 - a).
inline Px4 over(Px4 d, Px4 s) {
    Lanes a = alphas(s), ia = 255 - a;
    Lanes rb = div255(lo(s) * a + lo(d) * ia);
    Lanes ga = div255((hi(s) | Lanes(Px4{0x00ff0000u, 0x00ff0000u, 0x00ff0000u, 0x00ff0000u})) * a + hi(d) * ia);
    return join(rb, ga);
}

// Each channel times the tint's (r, g, b, a) / 255.
inline Px4 modulate(Px4 s, Lanes mrb, Lanes mga) { return join(div255(lo(s) * mrb), div255(hi(s) * mga)); }

// out[x] = f(in group, out group) over n pixels, four at a time; the last few
// go through a padded group, so there is one code path.
template <class F>
inline void eachGroup(Uint32* out, const Uint32* in, int n, F f) {
    int x = 0;
    for (; x + 4 <= n; x += 4) store4(out + x, f(load4(in + x), out + x));
    if (x < n) {
        Uint32 a[4] = {}, b[4] = {};
        std::memcpy(a, in + x, size_t(n - x) * 4);
        std::memcpy(b, out + x, size_t(n - x) * 4);
        store4(b, f(load4(a), b));
        std::memcpy(out + x, b, size_t(n - x) * 4);
    }
}

// Blends a row of pixels over another.
void blendRow(Uint32* dst, const Uint32* src, int n) {
    eachGroup(dst, src, n, [](Px4 s, const Uint32* d) {
        Uint64 h[2];
        std::memcpy(h, &s, sizeof h);
        const Uint64 alpha = 0xff000000ff000000ull;
        if (((h[0] | h[1]) & alpha) == 0) return load4(d);  // all clear
        if ((h[0] & h[1] & alpha) == alpha) return s;       // all opaque
        return over(load4(d), s);
    });
}

// Blends one colour over a row of pixels: over() with the colour's own
// products worked out once, the same sums in the same order.
void blendColourRow(Uint32* dst, Uint32 colour, int n) {
    const Px4 s = {colour, colour, colour, colour};
    const Lanes a = alphas(s), ia = 255 - a;
    const Lanes srb = lo(s) * a;
    const Lanes sga = (hi(s) | Lanes(Px4{0x00ff0000u, 0x00ff0000u, 0x00ff0000u, 0x00ff0000u})) * a;
    eachGroup(dst, dst, n, [=](Px4, const Uint32* d) {
        const Px4 dv = load4(d);
        return join(div255(srb + lo(dv) * ia), div255(sga + hi(dv) * ia));
    });
}

// Tints and fades a row of pixels; `m` is in the pixels' own byte order.
void modulateRow(Uint32* dst, const Uint32* src, int n, SDL_Color m) {
    const Lanes mrb = {m.r, m.b, m.r, m.b, m.r, m.b, m.r, m.b}, mga = {m.g, m.a, m.g, m.a, m.g, m.a, m.g, m.a};
    eachGroup(dst, src, n, [mrb, mga](Px4 s, const Uint32*) { return modulate(s, mrb, mga); });
}

}  // namespace

bool isSoftware(SDL_Renderer* r) {
    BlitState& b = blit();
    if (r != b.askedSoftware) {
        SDL_RendererInfo info;
        b.software = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        b.askedSoftware = r;
    }
    return b.software;
}

Uint32 textureFormat(SDL_Renderer* r) {
    SDL_Surface* screen = isSoftware(r) ? screenOf(r) : nullptr;
    return screen && bgraOrder(screen->format->format) ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32;
}

SDL_Texture* textureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
    if (!r || !s) return nullptr;
    const Uint32 format = textureFormat(r);
    SDL_Surface* own = s->format->format == format ? s : SDL_ConvertSurfaceFormat(s, format, 0);
    if (!own) return nullptr;
    int access = isSoftware(r) ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* t = SDL_CreateTexture(r, format, access, own->w, own->h);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(t, nullptr, own->pixels, own->pitch);
    }
    if (own != s) SDL_FreeSurface(own);
    return t;
}

bool updateTexture(SDL_Texture* tex, const SDL_Rect* rect, const void* rgba, int pitch) {
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(tex, &format, nullptr, &w, &h) != 0) return false;
    if (format == SDL_PIXELFORMAT_RGBA32) return SDL_UpdateTexture(tex, rect, rgba, pitch) == 0;
    SDL_Rect area = rect ? *rect : SDL_Rect{0, 0, w, h};
    std::vector<Uint32> converted(size_t(area.w) * size_t(area.h));
    if (SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_RGBA32, rgba, pitch, format, converted.data(), area.w * 4) != 0)
        return false;
    return SDL_UpdateTexture(tex, &area, converted.data(), area.w * 4) == 0;
}

void setScreenSurface(SDL_Renderer* r, SDL_Surface* screen) { screenTargetState() = {screen ? r : nullptr, screen, nullptr}; }

void setScreenWindow(SDL_Renderer* r, SDL_Window* window) { screenTargetState() = {window ? r : nullptr, nullptr, window}; }

SDL_Surface* screenSurface(SDL_Renderer* r) { return screenTarget(r); }

bool drawsToScreen(SDL_Renderer* r) { return screenTarget(r) != nullptr; }

bool fill(SDL_Renderer* r, const SDL_FRect& dst, SDL_Color c) {
    Area a;
    if (!areaOf(r, dst, a)) return true;  // nothing visible: done
    const Uint32 v = pack(r, c);
    if (SDL_Surface* screen = screenTarget(r)) {
        SDL_RenderFlush(r);  // what SDL still holds goes first
        for (int y = 0; y < a.write.h; ++y) blendColourRow(screenRow(screen, a.write.y + y) + a.write.x, v, a.write.w);
        return true;
    }
    for (int top = 0; top < a.write.h; top += kStripRows) {
        int rows = std::min(kStripRows, a.write.h - top), pitch = 0;
        Uint32* px = lockScratch(r, a.write.w, rows, pitch);
        if (!px) return false;
        for (int y = 0; y < rows; ++y) std::fill_n(px + size_t(y) * size_t(pitch), a.write.w, v);
        if (!present(r, {a.write.x, a.write.y + top, a.write.w, rows})) return false;
    }
    return true;
}

namespace {

// A texture these paths can read: streaming, in the renderer's texture
// format, alpha-blended.
bool readable(SDL_Renderer* r, SDL_Texture* tex, int& sw, int& sh) {
    Uint32 format = 0;
    int access = 0;
    if (SDL_QueryTexture(tex, &format, &access, &sw, &sh) != 0) return false;
    if (format != textureFormat(r) || access != SDL_TEXTUREACCESS_STREAMING || sw <= 0 || sh <= 0) return false;
    SDL_BlendMode blend;
    return SDL_GetTextureBlendMode(tex, &blend) == 0 && blend == SDL_BLENDMODE_BLEND;
}

bool modulates(SDL_Color mod) { return mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255; }

// The pixels of one target row, from rowPixels(y, buffer, first, last): it
// returns the row's n pixels (the buffer it filled, or memory of its own) and
// the span [first, last] that holds any; outside it they are clear. The span
// is tinted and faded, then blended straight into the screen when that is the
// target (after what SDL still holds), or written to the scratch, which SDL
// then blends.
constexpr std::size_t kMaxSpanRows = std::size_t(1) << 18;  // a few megabytes; then start over

const std::vector<RowSpan>& spansOf(SDL_Texture* tex, const Uint8* pixels, int pitch, int w, int h) {
    const std::uint64_t id = textureId(tex);
    SpanCache& spans = blit().spans;
    auto it = spans.byTexture.find(id);
    if (it != spans.byTexture.end() && int(it->second.size()) == h) return it->second;
    if (spans.rows + size_t(h) > kMaxSpanRows) {
        spans.byTexture.clear();
        spans.rows = 0;
    }
    std::vector<RowSpan> rows(static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(pixels + size_t(y) * size_t(pitch));
        RowSpan sp{w, -1, 0, 0};
        int runFrom = -1;
        for (int x = 0; x <= w; ++x) {
            const Uint32 alpha = x < w ? row[x] >> 24 : 0;  // the high byte in both byte orders
            if (alpha) {
                sp.first = std::min(sp.first, x);
                sp.last = x;
            }
            if (alpha == 255) {
                if (runFrom < 0) runFrom = x;
            } else if (runFrom >= 0) {
                if (x - runFrom > sp.opaqueTo - sp.opaqueFrom) sp = {sp.first, sp.last, runFrom, x};
                runFrom = -1;
            }
        }
        rows[size_t(y)] = sp;
    }
    spans.rows += size_t(h);
    return spans.byTexture[id] = std::move(rows);
}

// The source column of each destination column, and the row of a target row.
int sourceColumn(const Area& a, int x, int sw) {
    return std::min(sw - 1, int((std::int64_t(x - a.x0) * 2 + 1) * sw / (2 * std::int64_t(a.x1 - a.x0))));
}
int sourceRow(const Area& a, int y, int sh) {
    return std::min(sh - 1, int((std::int64_t(y - a.y0) * 2 + 1) * sh / (2 * std::int64_t(a.y1 - a.y0))));
}

// rowPixels(y, buffer, first, last, opaqueFrom, opaqueTo) gives a row's
// pixels; see drawRows below. Pixels in [opaqueFrom, opaqueTo) are known to
// be opaque: copied straight when nothing tints them.
template <class RowPixels>
bool drawRows(SDL_Renderer* r, const SDL_Rect& visible, SDL_Color mod, RowPixels rowPixels) {
    const bool modulated = modulates(mod);
    if (textureFormat(r) != SDL_PIXELFORMAT_RGBA32) std::swap(mod.r, mod.b);
    SDL_Surface* screen = screenTarget(r);
    if (screen) SDL_RenderFlush(r);
    const int n = visible.w;
    static thread_local std::vector<Uint32> line;
    line.resize(size_t(n));
    for (int top = 0; top < visible.h; top += kStripRows) {
        int rows = std::min(kStripRows, visible.h - top), pitch = 0;
        Uint32* out = screen ? nullptr : lockScratch(r, n, rows, pitch);
        if (!screen && !out) return false;
        for (int y = 0; y < rows; ++y) {
            const int ty = visible.y + top + y;
            Uint32* o = screen ? line.data() : out + size_t(y) * size_t(pitch);
            int first = 0, last = n - 1, opaqueFrom = 0, opaqueTo = 0;
            const Uint32* px = rowPixels(ty, o, first, last, opaqueFrom, opaqueTo);
            if (first > last) continue;
            const int count = last - first + 1;
            if (modulated) {
                modulateRow(o + first, px + first, count, mod);
                px = o;
            }
            if (screen) {
                Uint32* to = screenRow(screen, ty) + visible.x;
                opaqueFrom = std::max(opaqueFrom, first);
                opaqueTo = std::min(opaqueTo, last + 1);
                if (modulated || opaqueTo <= opaqueFrom) {
                    blendRow(to + first, px + first, count);
                } else {
                    blendRow(to + first, px + first, opaqueFrom - first);
                    std::memcpy(to + opaqueFrom, px + opaqueFrom, size_t(opaqueTo - opaqueFrom) * 4);
                    blendRow(to + opaqueTo, px + opaqueTo, last + 1 - opaqueTo);
                }
            } else if (px != o) {
                std::memcpy(o + first, px + first, size_t(count) * 4);
            }
        }
        if (!screen && !present(r, {visible.x, visible.y + top, n, rows})) return false;
    }
    return true;
}

}  // namespace

bool hidesArea(SDL_Renderer* r, SDL_Texture* tex, const SDL_FRect& dst, const SDL_Rect& area) {
    int sw = 0, sh = 0;
    if (!readable(r, tex, sw, sh)) return false;
    BlitState& b = blit();
    const bool damaged = b.damaged;
    b.damaged = false;  // the whole destination, within the target and clip
    Area a;
    bool inside = areaOf(r, dst, a);
    b.damaged = damaged;
    SDL_Rect both;
    if (!inside || !SDL_IntersectRect(&a.visible, &area, &both) || !SDL_RectEquals(&both, &area)) return false;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) return false;
    const auto& rows = spansOf(tex, static_cast<const Uint8*>(pixels), pitch, sw, sh);
    const int c0 = sourceColumn(a, area.x, sw), c1 = sourceColumn(a, area.x + area.w - 1, sw);
    bool hides = true;
    for (int y = area.y; y < area.y + area.h && hides; ++y) {
        const RowSpan& sp = rows[size_t(sourceRow(a, y, sh))];
        hides = sp.opaqueFrom <= c0 && c1 < sp.opaqueTo;
    }
    SDL_UnlockTexture(tex);
    return hides;
}

bool canCopy(SDL_Renderer* r, SDL_Texture* tex) {
    int sw = 0, sh = 0;
    return isSoftware(r) && readable(r, tex, sw, sh);
}

bool copy(SDL_Renderer* r, SDL_Texture* tex, const SDL_FRect& dst, SDL_Color mod) {
    int sw = 0, sh = 0;
    if (!readable(r, tex, sw, sh)) return false;
    Area a;
    if (!areaOf(r, dst, a)) return true;
    void* srcPixels = nullptr;
    int srcPitch = 0;
    if (SDL_LockTexture(tex, nullptr, &srcPixels, &srcPitch) != 0) return false;
    // Nearest source pixel of each destination pixel's centre.
    const int dw = a.x1 - a.x0, dh = a.y1 - a.y0, n = a.write.w;
    static thread_local std::vector<int> columns;
    columns.resize(size_t(n));
    for (int x = 0; x < n; ++x)
        columns[size_t(x)] = std::min(sw - 1, int((std::int64_t(a.write.x - a.x0 + x) * 2 + 1) * sw / (2 * std::int64_t(dw))));
    const Uint8* src = static_cast<const Uint8*>(srcPixels);
    // Straight into the screen, a row skips its clear ends and copies its
    // opaque run (elsewhere every pixel of the strip is written). Scaled, the
    // source row's spans become the destination columns that sample them.
    const bool spans = screenTarget(r) != nullptr;
    const std::vector<RowSpan>* rowSpans = spans ? &spansOf(tex, src, srcPitch, sw, sh) : nullptr;
    const auto firstSampling = [&](int sourceColumn) {  // the first column that samples it or a later one
        return int(std::lower_bound(columns.begin(), columns.end(), sourceColumn) - columns.begin());
    };
    bool ok =
        drawRows(r, a.write, mod, [&](int ty, Uint32* o, int& first, int& last, int& opaqueFrom, int& opaqueTo) -> const Uint32* {
            int sy = std::min(sh - 1, int((std::int64_t(ty - a.y0) * 2 + 1) * sh / (2 * std::int64_t(dh))));
            const Uint32* row = reinterpret_cast<const Uint32*>(src + size_t(sy) * size_t(srcPitch));
            if (dw == sw) {  // 1:1 across: the source row itself
                if (rowSpans) {
                    const RowSpan& sp = (*rowSpans)[size_t(sy)];
                    const int shift = columns[0];
                    first = std::max(0, sp.first - shift);
                    last = std::min(n - 1, sp.last - shift);
                    opaqueFrom = sp.opaqueFrom - shift;
                    opaqueTo = sp.opaqueTo - shift;
                }
                return row + columns[0];
            }
            if (rowSpans) {
                const RowSpan& sp = (*rowSpans)[size_t(sy)];
                first = firstSampling(sp.first);
                last = firstSampling(sp.last + 1) - 1;
                opaqueFrom = firstSampling(sp.opaqueFrom);
                opaqueTo = sp.opaqueTo > sp.opaqueFrom ? firstSampling(sp.opaqueTo) : opaqueFrom;
            }
            for (int x = std::max(first, 0); x <= std::min(last, n - 1); ++x) o[x] = row[columns[size_t(x)]];
            return o;
        });
    SDL_UnlockTexture(tex);
    return ok;
}

bool copyQuad(SDL_Renderer* r, SDL_Texture* tex, const SDL_FPoint corners[4], SDL_Color mod) {
    int sw = 0, sh = 0;
    if (!readable(r, tex, sw, sh)) return false;
    const SDL_FPoint o = corners[0];
    // The picture's axes on the target: p = o + u * U + v * V, u and v in [0, 1).
    const float ux = corners[1].x - o.x, uy = corners[1].y - o.y, vx = corners[3].x - o.x, vy = corners[3].y - o.y;
    const float det = ux * vy - uy * vx;
    if (std::fabs(det) < 1e-6f) return true;  // a line: nothing to fill
    float x0 = o.x, x1 = o.x, y0 = o.y, y1 = o.y;
    for (int k = 1; k < 4; ++k) {
        x0 = std::min(x0, corners[k].x);
        x1 = std::max(x1, corners[k].x);
        y0 = std::min(y0, corners[k].y);
        y1 = std::max(y1, corners[k].y);
    }
    Area a;
    if (!areaOf(r, {x0, y0, x1 - x0, y1 - y0}, a)) return true;
    void* srcPixels = nullptr;
    int srcPitch = 0;
    if (SDL_LockTexture(tex, nullptr, &srcPixels, &srcPitch) != 0) return false;
    const Uint8* src = static_cast<const Uint8*>(srcPixels);
    // u and v of a pixel centre (px, py), in source pixels: each steps by a
    // constant along a row.
    const double du = double(vy) / det * sw, dv = double(-uy) / det * sh;
    auto uAt = [&](double px, double py) { return (double(vy) * (px - o.x) - double(vx) * (py - o.y)) / det * sw; };
    auto vAt = [&](double px, double py) { return (double(-uy) * (px - o.x) + double(ux) * (py - o.y)) / det * sh; };
    // u and v step along the row from its visible start, as they do when
    // the whole row is drawn; only the pixels to write are kept.
    const int n = a.write.w, skip = a.write.x - a.visible.x;
    bool ok = drawRows(r, a.write, mod, [&](int ty, Uint32* out, int& first, int& last, int&, int&) -> const Uint32* {
        double u = uAt(a.visible.x + 0.5, ty + 0.5), v = vAt(a.visible.x + 0.5, ty + 0.5);
        for (int k = 0; k < skip; ++k) u += du, v += dv;
        first = n;
        last = -1;
        for (int x = 0; x < n; ++x, u += du, v += dv) {
            if (u < 0 || v < 0 || u >= sw || v >= sh) {
                out[x] = 0;
                continue;
            }
            out[x] = reinterpret_cast<const Uint32*>(src + size_t(v) * size_t(srcPitch))[size_t(u)];
            first = std::min(first, x);
            last = x;
        }
        return out;
    });
    SDL_UnlockTexture(tex);
    return ok;
}

void setDamage(const SDL_Rect* damage) {
    BlitState& b = blit();
    b.damaged = damage != nullptr;
    if (damage) b.damage = *damage;
}

void release() {
    // Not made here: a renderer that stops after the paths' state went has nothing to free.
    BlitState* b = Engine::existing<BlitState>();
    if (!b) return;
    if (b->scratch) SDL_DestroyTexture(b->scratch);
    b->scratch = nullptr;
    b->scratchOwner = nullptr;
    b->scratchW = b->scratchH = 0;
}

void destroyTexture(SDL_Texture* tex) {
    if (!tex) return;
    // Its spans go with it: ids are never given out again, so they would
    // only pile up, level after level. (The id as textureId keeps it, read
    // without numbering a texture that never had one.)
    const auto id = std::uint64_t(reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(tex)));
    if (BlitState* b = Engine::existing<BlitState>(); b && id) {
        SpanCache& spans = b->spans;
        if (auto it = spans.byTexture.find(id); it != spans.byTexture.end()) {
            spans.rows -= std::min(spans.rows, it->second.size());
            spans.byTexture.erase(it);
        }
    }
    SDL_DestroyTexture(tex);
}

}  // namespace fr::render::soft
