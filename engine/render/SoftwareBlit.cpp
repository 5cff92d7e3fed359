#include "engine/render/SoftwareBlit.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fr::render::soft {

namespace {

// The scratch holds this many rows at most; taller areas go in strips.
constexpr int kStripRows = 128;

SDL_Renderer* g_screenOwner = nullptr;
SDL_Surface* g_screen = nullptr;

SDL_Renderer* g_scratchOwner = nullptr;
SDL_Texture* g_scratch = nullptr;
int g_scratchW = 0, g_scratchH = 0;

// The destination in whole pixels, cut to the target and the clip rect.
struct Area {
    int x0, y0, x1, y1;      // the whole destination
    SDL_Rect visible;        // the part that can change
};

bool areaOf(SDL_Renderer* r, const SDL_FRect& dst, Area& a) {
    a.x0 = int(std::lround(dst.x));
    a.y0 = int(std::lround(dst.y));
    a.x1 = int(std::lround(dst.x + dst.w));
    a.y1 = int(std::lround(dst.y + dst.h));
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
    return SDL_IntersectRect(&whole, &bounds, &a.visible);
}

// Locks w x h pixels of the scratch texture for writing.
Uint32* lockScratch(SDL_Renderer* r, int w, int h, int& pitchPixels) {
    if (g_scratchOwner != r || w > g_scratchW || h > g_scratchH) {
        if (g_scratch && g_scratchOwner == r) SDL_DestroyTexture(g_scratch);
        g_scratch = nullptr;
        int nw = std::max(w, g_scratchOwner == r ? g_scratchW : 0), nh = std::max(h, g_scratchOwner == r ? g_scratchH : 0);
        g_scratch = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, nw, nh);
        g_scratchOwner = r;
        g_scratchW = g_scratch ? nw : 0;
        g_scratchH = g_scratch ? nh : 0;
        if (!g_scratch) return nullptr;
        SDL_SetTextureBlendMode(g_scratch, SDL_BLENDMODE_BLEND);
    }
    SDL_Rect rect{0, 0, w, h};
    void* pixels = nullptr;
    int pitch = 0;
    // Locking also runs any queued copy that still reads the scratch.
    if (SDL_LockTexture(g_scratch, &rect, &pixels, &pitch) != 0) return nullptr;
    pitchPixels = pitch / 4;
    return static_cast<Uint32*>(pixels);
}

bool present(SDL_Renderer* r, const SDL_Rect& to) {
    SDL_UnlockTexture(g_scratch);
    SDL_Rect from{0, 0, to.w, to.h};
    return SDL_RenderCopy(r, g_scratch, &from, &to) == 0;
}

Uint32 pack(SDL_Color c) {
    // RGBA32: bytes R, G, B, A in memory.
    Uint8 b[4] = {c.r, c.g, c.b, c.a};
    Uint32 v;
    SDL_memcpy(&v, b, 4);
    return v;
}

// The screen surface, when the renderer is drawing into it right now.
SDL_Surface* screenTarget(SDL_Renderer* r) {
    if (r != g_screenOwner || !g_screen || g_screen->format->format != SDL_PIXELFORMAT_RGBA32) return nullptr;
    return SDL_GetRenderTarget(r) ? nullptr : g_screen;
}

Uint32* screenRow(SDL_Surface* screen, int y) {
    return reinterpret_cast<Uint32*>(static_cast<Uint8*>(screen->pixels) + size_t(y) * size_t(screen->pitch));
}

// Four RGBA32 pixels at a time. Each pixel's bytes are split into two 16-bit
// lanes pairs, (R, B) and (G, A), so that a byte times a byte fits its lane.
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

// Runs `f(Px4) -> Px4` over n pixels in place; the last few go through a
// padded group, so there is one code path.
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
        if (((h[0] | h[1]) & alpha) == 0) return load4(d);        // all clear
        if ((h[0] & h[1] & alpha) == alpha) return s;             // all opaque
        return over(load4(d), s);
    });
}

// Blends one colour over a row of pixels.
void blendColourRow(Uint32* dst, Uint32 colour, int n) {
    const Px4 s = {colour, colour, colour, colour};
    eachGroup(dst, dst, n, [s](Px4, const Uint32* d) { return over(load4(d), s); });
}

// Tints and fades a row of pixels.
void modulateRow(Uint32* dst, const Uint32* src, int n, SDL_Color m) {
    const Lanes mrb = {m.r, m.b, m.r, m.b, m.r, m.b, m.r, m.b}, mga = {m.g, m.a, m.g, m.a, m.g, m.a, m.g, m.a};
    eachGroup(dst, src, n, [mrb, mga](Px4 s, const Uint32*) { return modulate(s, mrb, mga); });
}

}  // namespace

bool isSoftware(SDL_Renderer* r) {
    static SDL_Renderer* last = nullptr;
    static bool software = false;
    if (r != last) {
        SDL_RendererInfo info;
        software = r && SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        last = r;
    }
    return software;
}

SDL_Texture* textureFromSurface(SDL_Renderer* r, SDL_Surface* s) {
    if (!r || !s) return nullptr;
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    int access = isSoftware(r) ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, access, rgba->w, rgba->h);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(t, nullptr, rgba->pixels, rgba->pitch);
    }
    if (rgba != s) SDL_FreeSurface(rgba);
    return t;
}

void setScreenSurface(SDL_Renderer* r, SDL_Surface* screen) {
    g_screenOwner = screen ? r : nullptr;
    g_screen = screen;
}

bool drawsToScreen(SDL_Renderer* r) { return screenTarget(r) != nullptr; }

bool fill(SDL_Renderer* r, const SDL_FRect& dst, SDL_Color c) {
    Area a;
    if (!areaOf(r, dst, a)) return true;  // nothing visible: done
    const Uint32 v = pack(c);
    if (SDL_Surface* screen = screenTarget(r)) {
        SDL_RenderFlush(r);  // what SDL still holds goes first
        for (int y = 0; y < a.visible.h; ++y) blendColourRow(screenRow(screen, a.visible.y + y) + a.visible.x, v, a.visible.w);
        return true;
    }
    for (int top = 0; top < a.visible.h; top += kStripRows) {
        int rows = std::min(kStripRows, a.visible.h - top), pitch = 0;
        Uint32* px = lockScratch(r, a.visible.w, rows, pitch);
        if (!px) return false;
        for (int y = 0; y < rows; ++y) std::fill_n(px + size_t(y) * size_t(pitch), a.visible.w, v);
        if (!present(r, {a.visible.x, a.visible.y + top, a.visible.w, rows})) return false;
    }
    return true;
}

bool copy(SDL_Renderer* r, SDL_Texture* tex, const SDL_FRect& dst, SDL_Color mod) {
    Uint32 format = 0;
    int access = 0, sw = 0, sh = 0;
    if (SDL_QueryTexture(tex, &format, &access, &sw, &sh) != 0) return false;
    if (format != SDL_PIXELFORMAT_RGBA32 || access != SDL_TEXTUREACCESS_STREAMING || sw <= 0 || sh <= 0) return false;
    SDL_BlendMode blend;
    if (SDL_GetTextureBlendMode(tex, &blend) != 0 || blend != SDL_BLENDMODE_BLEND) return false;
    Area a;
    if (!areaOf(r, dst, a)) return true;
    void* srcPixels = nullptr;
    int srcPitch = 0;
    if (SDL_LockTexture(tex, nullptr, &srcPixels, &srcPitch) != 0) return false;
    // Nearest source pixel of each destination pixel's centre.
    const int dw = a.x1 - a.x0, dh = a.y1 - a.y0, n = a.visible.w;
    static thread_local std::vector<int> columns;
    columns.resize(size_t(n));
    for (int x = 0; x < n; ++x)
        columns[size_t(x)] = std::min(sw - 1, int((std::int64_t(a.visible.x - a.x0 + x) * 2 + 1) * sw / (2 * std::int64_t(dw))));
    const bool modulated = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
    const Uint8* src = static_cast<const Uint8*>(srcPixels);
    // Into the screen itself when it is the target (after what SDL still
    // holds); otherwise through the scratch, which SDL then blends.
    SDL_Surface* screen = screenTarget(r);
    if (screen) SDL_RenderFlush(r);
    static thread_local std::vector<Uint32> line;
    line.resize(size_t(n));
    bool ok = true;
    for (int top = 0; ok && top < a.visible.h; top += kStripRows) {
        int rows = std::min(kStripRows, a.visible.h - top), pitch = 0;
        Uint32* out = screen ? nullptr : lockScratch(r, n, rows, pitch);
        if (!screen && !out) {
            ok = false;
            break;
        }
        for (int y = 0; y < rows; ++y) {
            int sy = std::min(sh - 1, int((std::int64_t(a.visible.y + top - a.y0 + y) * 2 + 1) * sh / (2 * std::int64_t(dh))));
            const Uint32* row = reinterpret_cast<const Uint32*>(src + size_t(sy) * size_t(srcPitch));
            Uint32* o = screen ? line.data() : out + size_t(y) * size_t(pitch);
            const Uint32* px = row + columns[0];  // 1:1 across: the source row itself
            if (dw != sw) {
                for (int x = 0; x < n; ++x) o[x] = row[columns[size_t(x)]];
                px = o;
            }
            if (modulated) {
                modulateRow(o, px, n, mod);
                px = o;
            }
            if (screen) blendRow(screenRow(screen, a.visible.y + top + y) + a.visible.x, px, n);
            else if (px != o) std::memcpy(o, px, size_t(n) * 4);
        }
        if (!screen) ok = present(r, {a.visible.x, a.visible.y + top, n, rows});
    }
    SDL_UnlockTexture(tex);
    return ok;
}

void release() {
    if (g_scratch) SDL_DestroyTexture(g_scratch);
    g_scratch = nullptr;
    g_scratchOwner = nullptr;
    g_scratchW = g_scratchH = 0;
}

}  // namespace fr::render::soft
