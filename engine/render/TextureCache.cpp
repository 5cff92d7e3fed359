#include "engine/render/TextureCache.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <future>
#include <map>
#include <set>
#include <tuple>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/FieldCodec.hpp"
#include "engine/data/Resources.hpp"

namespace fr::render {

namespace {

struct Entry {
    TextureRef ref;
    std::uint64_t lastUsed = 0;
};

SDL_Renderer* g_renderer = nullptr;
std::map<std::tuple<std::string, int, int>, Entry> g_cache;  // (path, w, h); PNG: w = h = 0
std::map<std::string, std::pair<int, int>> g_native;
std::set<std::string> g_reported;
TextureRef g_placeholder;

bool isSvg(const std::string& path) {
    return path.size() > 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0;
}

void reportOnce(const std::string& path, const std::string& why) {
    if (g_reported.insert(path).second) log::err("image ", path, ": ", why);
}

int stepUp(int v) {
    v = std::clamp(v, 1, 4096);
    return (v + kSvgSizeStep - 1) / kSvgSizeStep * kSvgSizeStep;
}

TextureRef fromSurface(SDL_Surface* s) {
    TextureRef r;
    if (!s || !g_renderer) return r;
    r.texture = SDL_CreateTextureFromSurface(g_renderer, s);
    r.width = s->w;
    r.height = s->h;
    if (r.texture) SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
    return r;
}

// Decodes one image; safe on any thread. On failure returns null with `error` set.
SDL_Surface* decode(const std::string& path, int w, int h, std::string& error) {
    if (!assetExists(path)) {
        error = "file not found";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFile(Resources::fullPath(path).c_str(), "rb");
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s = isSvg(path) ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_Load_RW(rw, 0);
    SDL_RWclose(rw);
    if (!s || s->w <= 0 || s->h <= 0) {
        error = s ? "empty image" : IMG_GetError();
        if (s) SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

SDL_Surface* loadSurface(const std::string& path, int w, int h) {
    std::string error;
    ++stats().rasterisations;
    SDL_Surface* s = decode(path, w, h, error);
    if (!s) reportOnce(path, error);
    return s;
}

using Key = std::tuple<std::string, int, int>;
std::set<Key> g_pending;

Key keyOf(const std::string& path, int w, int h) {
    return isSvg(path) ? std::make_tuple(path, stepUp(w), stepUp(h)) : std::make_tuple(path, 0, 0);
}

}  // namespace

Stats& stats() {
    static Stats s;
    return s;
}

SDL_Renderer* currentRenderer() { return g_renderer; }
void setCurrentRenderer(SDL_Renderer* r) {
    if (r == g_renderer) return;
    clearTextureCache();
    g_renderer = r;
}

TextureRef placeholderTexture() {
    if (g_placeholder.texture || !g_renderer) return g_placeholder;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return g_placeholder;
    auto* px = static_cast<Uint32*>(s->pixels);
    Uint32 magenta = SDL_MapRGBA(s->format, 230, 0, 200, 255), grey = SDL_MapRGBA(s->format, 120, 120, 120, 255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) px[y * (s->pitch / 4) + x] = ((x / 4 + y / 4) % 2) ? grey : magenta;
    g_placeholder = fromSurface(s);
    g_placeholder.placeholder = true;
    if (g_placeholder.texture) SDL_SetTextureScaleMode(g_placeholder.texture, SDL_ScaleModeNearest);
    SDL_FreeSurface(s);
    return g_placeholder;
}

namespace {

// The cached texture of `path` whose size is closest to w x h, or end().
std::map<Key, Entry>::iterator closestOf(const std::string& path, int w, int h) {
    auto best = g_cache.end();
    int bestDiff = 0;
    for (auto it = g_cache.lower_bound(std::make_tuple(path, 0, 0));
         it != g_cache.end() && std::get<0>(it->first) == path; ++it) {
        int d = std::abs(std::get<1>(it->first) - w) + std::abs(std::get<2>(it->first) - h);
        if (best == g_cache.end() || d < bestDiff) { best = it; bestDiff = d; }
    }
    return best;
}

// How long a size has been asked for without a break, in frames.
struct Streak {
    std::uint64_t first = 0, last = 0;
};
std::map<Key, Streak> g_streaks;
constexpr std::uint64_t kSteadyFrames = 8;

bool steady(const Key& key) {
    std::uint64_t now = Time::frameCount();
    Streak& s = g_streaks[key];
    if (s.last + 1 < now || s.last > now) s.first = now;
    s.last = now;
    return now - s.first >= kSteadyFrames;
}

}  // namespace

TextureRef imageTexture(const std::string& path, int w, int h) {
    if (!g_renderer) return {};
    if (g_reported.count(path)) return placeholderTexture();
    auto key = keyOf(path, w, h);
    auto it = g_cache.find(key);
    if (it == g_cache.end() && isSvg(path)) {
        // While a picture changes size (a scale tween), the nearest texture
        // serves; the exact size is rasterised once the size holds still.
        auto near = closestOf(path, std::get<1>(key), std::get<2>(key));
        if (near != g_cache.end() && !steady(key)) {
            near->second.lastUsed = Time::frameCount();
            return near->second.ref;
        }
    }
    if (it == g_cache.end()) {
        SDL_Surface* s = loadSurface(path, std::get<1>(key), std::get<2>(key));
        if (!s) return placeholderTexture();
        Entry e;
        e.ref = fromSurface(s);
        SDL_FreeSurface(s);
        if (!e.ref.texture) {
            reportOnce(path, SDL_GetError());
            return placeholderTexture();
        }
        g_streaks.erase(key);
        it = g_cache.emplace(key, e).first;
    }
    it->second.lastUsed = Time::frameCount();
    return it->second.ref;
}

void requestTexture(const std::string& path, int w, int h) {
    if (!g_renderer || g_reported.count(path)) return;
    Key key = keyOf(path, w, h);
    // Only pictures with no texture at all are worth rasterising ahead.
    if (!g_cache.count(key) && closestOf(path, std::get<1>(key), std::get<2>(key)) == g_cache.end())
        g_pending.insert(key);
}

void rasterisePending() {
    if (g_pending.empty()) return;
    std::vector<Key> keys(g_pending.begin(), g_pending.end());
    g_pending.clear();
    struct Job {
        SDL_Surface* surface = nullptr;
        std::string error;
    };
    std::vector<Job> jobs(keys.size());
    if (keys.size() == 1) {
        jobs[0].surface = decode(std::get<0>(keys[0]), std::get<1>(keys[0]), std::get<2>(keys[0]), jobs[0].error);
    } else {
        std::vector<std::future<void>> running;
        for (size_t i = 0; i < keys.size(); ++i)
            running.push_back(std::async(std::launch::async, [&, i] {
                jobs[i].surface = decode(std::get<0>(keys[i]), std::get<1>(keys[i]), std::get<2>(keys[i]), jobs[i].error);
            }));
        for (auto& r : running) r.get();
    }
    // Textures are made on the render thread.
    for (size_t i = 0; i < keys.size(); ++i) {
        ++stats().rasterisations;
        const std::string& path = std::get<0>(keys[i]);
        if (!jobs[i].surface) {
            reportOnce(path, jobs[i].error);
            continue;
        }
        Entry e;
        e.ref = fromSurface(jobs[i].surface);
        SDL_FreeSurface(jobs[i].surface);
        if (!e.ref.texture) {
            reportOnce(path, SDL_GetError());
            continue;
        }
        e.lastUsed = Time::frameCount();
        g_cache.emplace(keys[i], e);
    }
}

bool imageNativeSize(const std::string& path, int& w, int& h) {
    auto it = g_native.find(path);
    if (it == g_native.end()) {
        if (g_reported.count(path)) return false;
        // Unsized load: an SVG at its document size, a PNG at its own.
        SDL_Surface* s = loadSurface(path, 0, 0);
        if (!s) return false;
        it = g_native.emplace(path, std::make_pair(s->w, s->h)).first;
        SDL_FreeSurface(s);
    }
    w = it->second.first;
    h = it->second.second;
    return true;
}

void clearTextureCache() {
    for (auto& [k, e] : g_cache) SDL_DestroyTexture(e.ref.texture);
    g_cache.clear();
    if (g_placeholder.texture) SDL_DestroyTexture(g_placeholder.texture);
    g_placeholder = {};
}

void trimTextureCache(std::uint64_t frame) {
    for (auto it = g_streaks.begin(); it != g_streaks.end();)
        it = it->second.last + 2 < frame ? g_streaks.erase(it) : std::next(it);
    // Pictures of a level that has gone are freed a few seconds later.
    constexpr std::uint64_t kKeepFrames = 180;
    for (auto it = g_cache.begin(); it != g_cache.end();) {
        if (it->second.lastUsed + kKeepFrames < frame) {
            SDL_DestroyTexture(it->second.ref.texture);
            it = g_cache.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace fr::render
