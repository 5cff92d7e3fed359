#include "engine/render/TextureCache.hpp"

#include <SDL.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <tuple>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/WorkerPool.hpp"
#include "engine/data/FieldCodec.hpp"
#include "engine/data/Resources.hpp"
#include "engine/render/CacheBudget.hpp"
#include "engine/render/SoftwareBlit.hpp"
#include "engine/render/SteadySizes.hpp"
#include "engine/render/Pixels.hpp"
#include "engine/render/SvgFrame.hpp"
#include "engine/render/PictureStore.hpp"
#include "engine/render/SvgRaster.hpp"

namespace fr::render {

namespace {

struct Entry {
    TextureRef ref;
    std::uint64_t lastUsed = 0;
};

using Key = std::tuple<std::string, int, int, bool>;  // path, size (PNG: 0, 0), whole

// The renderer the textures are made for: it stays while the caches reset.
struct Target {
    static constexpr bool kKeptOnReset = true;
    SDL_Renderer* renderer = nullptr;
    bool repeatable = false;  // see setRepeatable
};
Target& target() { return Engine::state<Target>(); }

std::size_t bytesOf(const TextureRef& r) {
    int w = 0, h = 0;
    if (r.texture) SDL_QueryTexture(r.texture, nullptr, nullptr, &w, &h);
    return std::size_t(w) * std::size_t(h) * 4;
}

// Rows and columns holding any visible pixel of an RGBA32 surface; empty
// (x1 <= x0) when every pixel is clear. Other formats count as full.
struct Box {
    int x0, y0, x1, y1;
};
Box contentBox(const SDL_Surface* s) {
    Box b{s->w, s->h, 0, 0};
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) return {0, 0, s->w, s->h};
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
        int first = -1, last = -1;
        for (int x = 0; x < s->w; ++x)
            if (row[x] & 0xff000000u) {  // alpha, the high byte of RGBA32 here
                if (first < 0) first = x;
                last = x;
            }
        if (first < 0) continue;
        b.x0 = std::min(b.x0, first);
        b.x1 = std::max(b.x1, last + 1);
        b.y0 = std::min(b.y0, y);
        b.y1 = y + 1;
    }
    return b;
}

bool isSvg(const std::string& path) { return path.size() > 4 && SDL_strcasecmp(path.c_str() + path.size() - 4, ".svg") == 0; }

int stepUp(int v) {
    v = std::clamp(v, 1, 4096);
    return (v + kSvgSizeStep - 1) / kSvgSizeStep * kSvgSizeStep;
}

// True when no pixel of the surface lets anything behind it show through.
bool opaqueSurface(const SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4) return false;
    const Uint32 mask = s->format->Amask;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch));
        Uint32 all = mask;
        for (int x = 0; x < s->w; ++x) all &= row[x];
        if (all != mask) return false;
    }
    return true;
}

TextureRef fromSurface(SDL_Surface* s) {
    TextureRef r;
    if (!s || !target().renderer) return r;
    r.texture = soft::textureFromSurface(target().renderer, s);
    r.width = s->w;
    r.height = s->h;
    return r;
}

// Decodes a PNG file into an RGBA32 surface; safe on any thread. On failure
// returns null with `error` set.
SDL_Surface* decodePng(const std::string& path, std::string& error) {
    Pixels px;
    if (!ReadPng(Resources::fullPath(path), px, &error)) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px.width, px.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return nullptr;
    }
    for (int y = 0; y < px.height; ++y)
        std::memcpy(static_cast<Uint8*>(s->pixels) + size_t(y) * size_t(s->pitch), px.at(0, y), size_t(px.width) * 4);
    return s;
}

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(Resources::fullPath(path), std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Pixels one thread rasterises of a large picture: a full-screen background
// whole would hold up the frame for tens of milliseconds.
constexpr int kBandPixels = 64 * 1024;

// One band per worker at most: the picture is done when its slowest band is.
int bandCount(int w, int h) {
    const int threads = int(WorkerPool::shared().threads());
    return std::clamp(int((std::int64_t(w) * h) / kBandPixels), 1, std::max(1, std::min(threads, h)));
}

// Runs work(i) for every i of `order` (the largest first), on one worker per
// core and on this thread.
template <class F>
void runSpread(const std::vector<size_t>& order, F work) {
    if (order.empty()) return;
    if (order.size() == 1) {
        work(order[0]);
        return;
    }
    std::atomic<size_t> next{0};
    auto take = [&] {
        for (size_t i; (i = next.fetch_add(1)) < order.size();) work(order[i]);
    };
    // A picture made ahead is already on a worker: it makes its bands itself.
    size_t helpers = WorkerPool::onWorker() ? 0 : std::min(order.size() - 1, size_t(WorkerPool::shared().threads()));
    std::vector<std::future<void>> running;
    for (size_t i = 0; i < helpers; ++i) running.push_back(WorkerPool::shared().submit(take));
    take();
    for (auto& r : running) r.get();
}

// Indices 0..n-1, the largest `size` first.
template <class Size>
std::vector<size_t> largestFirst(size_t n, Size size) {
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return size(a) > size(b); });
    return order;
}

// One band of rows of an SVG picture to rasterise.
struct Job {
    Job(size_t pictureIndex, int top, int count) : picture(pictureIndex), y0(top), rows(count) {}
    size_t picture;
    int y0, rows;
    SDL_Surface* surface = nullptr;
    bool opaque = false;
    Box content{0, 0, 0, 0};
};

struct Band {
    SDL_Surface* surface;
    int y0;
    Box content;                       // within the band
    int x0 = 0;                        // the picture's column of the band's first (a stored box)
    std::shared_ptr<const void> file;  // a stored box's pixels: the file they are in
};

struct Picture {
    Picture(std::string file, int width, int height, bool isWhole = false)
        : path(std::move(file)), w(width), h(height), whole(isWhole) {}
    std::string path;
    int w, h;                 // the pixels asked for
    bool whole;               // keep the transparent borders
    int outW = 0, outH = 0;   // the picture's size once read
    std::vector<Band> bands;  // the rasterised pixels, top to bottom
    bool opaque = true;       // every band is
    std::string error;
    std::shared_ptr<const SvgImage> svg;  // parsed, while its bands are made
    SvgImage::Fit fit;
    // A picture of the program's first screen: taken from the picture store
    // when it is there, and put in it when it was made.
    bool firstScreen = false;
    bool fromStore = false;
    std::string storeKey;
    std::uint64_t sourceHash = 0;

    void drop() {
        for (auto& b : bands) SDL_FreeSurface(b.surface);
        bands.clear();
    }
};

// Pictures of a size that held still, being rasterised on a worker thread
// while the nearest texture still serves.
struct Async {
    std::future<Picture> picture;
    std::uint64_t frame;  // when it was started
};

// What the cache holds, owned by the engine; dropping it frees its textures.
struct Cache {
    std::map<Key, Entry> textures;  // PNG: w = h = 0
    std::size_t bytes = 0;          // pixels held by textures
    std::map<std::string, std::pair<int, int>> native;
    std::set<std::string> reported;
    TextureRef placeholder;
    std::set<Key> pending;  // for this frame
    std::set<Key> ahead;    // for later
    SteadySizes<Key> steady;
    // Sizes made more than once, and the shelf that keeps them (see shelve).
    std::set<Key> made, recurring;
    std::map<Key, Entry> shelf;
    std::map<Key, std::uint64_t> shelfWanted;  // size asked for again -> when
    std::size_t shelfBytes = 0;
    std::map<Key, Async> async;
    bool firstScreenMade = false;  // the pictures of the program's first frame
    Stats stats;
    ~Cache();
};
Cache& cache() { return Engine::state<Cache>(); }

void reportOnce(const std::string& path, const std::string& why) {
    if (cache().reported.insert(path).second) log::err("image ", path, ": ", why);
}

// The pixels of a band: opaque or not, and where its visible pixels are.
void measure(SDL_Surface* s, bool& opaque, Box& content) {
    opaque = opaqueSurface(s);
    content = opaque ? Box{0, 0, s->w, s->h} : contentBox(s);
}

// A first-screen picture from the store, when the store has it for this
// very source.
bool takeStored(Picture& p, const std::string& source) {
    p.sourceHash = pictureStore::sourceHash(source);
    pictureStore::Stored s;
    if (!pictureStore::load(p.storeKey, p.sourceHash, s)) return false;
    p.outW = s.fullW;
    p.outH = s.fullH;
    p.opaque = s.opaque;
    // A surface over the mapped rows: read, never written.
    SDL_Surface* rows =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(s.pixels), s.w, s.h, 32, s.w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!rows) return false;
    p.bands.push_back({rows, s.y0, Box{0, 0, s.w, s.h}, s.x0, std::move(s.file)});
    p.fromStore = true;
    return true;
}

// Reads one picture's file: a PNG is decoded whole, an SVG parsed (its
// rows are rasterised afterwards, in bands).
void read(Picture& p) {
    if (!assetExists(p.path)) {
        p.error = "file not found";
        return;
    }
    if (isSvg(p.path)) {
        std::string text;
        if (!readText(p.path, text)) {
            p.error = "cannot read the file";
            return;
        }
        if (p.firstScreen && takeStored(p, text)) return;
        p.svg = SvgImage::parse(std::move(text));
        if (!p.svg) {
            p.error = "not a picture (cannot parse the SVG)";
            return;
        }
        p.fit = p.svg->fit(p.w, p.h);
        p.outW = p.fit.width;
        p.outH = p.fit.height;
        if (p.outW <= 0 || p.outH <= 0) {
            p.error = "picture too large or empty at this size";
            p.svg.reset();
        }
        return;
    }
    SDL_Surface* s = decodePng(p.path, p.error);
    if (!s) return;
    Band b{s, 0, {}, 0, nullptr};
    measure(s, p.opaque, b.content);
    p.outW = s->w;
    p.outH = s->h;
    p.bands.push_back(b);
}

// Makes the pictures: every file is read, and every SVG document parsed
// once, side by side on the workers; then the SVG pictures are rasterised
// from those parses, a large one as several bands of rows at once. The
// surfaces are left in `pictures` (none, with an error, on failure).
// `done`, when given, is called on this thread for each picture as soon as
// it is complete, while the workers go on with the others: a picture's
// texture is made while the next ones are still being rasterised.
void rasterise(std::vector<Picture>& pictures, const std::function<void(size_t)>& done = {}) {
    auto pixels = [&pictures](size_t i) { return std::int64_t(pictures[i].w) * pictures[i].h; };
    runSpread(largestFirst(pictures.size(), pixels), [&pictures](size_t i) { read(pictures[i]); });

    std::vector<Job> jobs;
    std::vector<size_t> firstJob(pictures.size() + 1, 0);
    for (size_t i = 0; i < pictures.size(); ++i) {
        firstJob[i] = jobs.size();
        const Picture& p = pictures[i];
        if (!p.svg) continue;
        const int bands = bandCount(p.outW, p.outH);
        for (int b = 0; b < bands; ++b) {
            int y0 = p.outH * b / bands, y1 = p.outH * (b + 1) / bands;
            jobs.emplace_back(i, y0, y1 - y0);
        }
    }
    firstJob[pictures.size()] = jobs.size();
    // A complete picture takes its bands, top to bottom.
    auto finish = [&](size_t i) {
        Picture& p = pictures[i];
        for (size_t j = firstJob[i]; j < firstJob[i + 1]; ++j) {
            if (!jobs[j].surface && p.error.empty()) p.error = "out of memory";
            if (jobs[j].surface) p.bands.push_back({jobs[j].surface, jobs[j].y0, jobs[j].content, 0, nullptr});
            p.opaque = p.opaque && jobs[j].opaque;
        }
        p.svg.reset();
        if (!p.error.empty()) p.drop();
        if (done) done(i);
    };

    // Bands in order of size, so that the largest pictures are done first.
    const std::vector<size_t> order =
        largestFirst(jobs.size(), [&](size_t j) { return std::int64_t(pictures[jobs[j].picture].outW) * jobs[j].rows; });
    std::vector<std::atomic<size_t>> left(pictures.size());
    for (size_t i = 0; i < pictures.size(); ++i) left[i] = firstJob[i + 1] - firstJob[i];
    // The workers take the bands from the largest end; this thread, between
    // two pictures to take in, small ones from the other end.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<size_t> complete;
    size_t front = 0, back = order.size();
    for (size_t i = 0; i < pictures.size(); ++i)
        if (left[i] == 0) complete.push_back(i);
    auto run = [&](size_t j) {
        Job& job = jobs[j];
        const Picture& p = pictures[job.picture];
        job.surface = p.svg->rasterise(p.fit, job.y0, job.rows);
        if (job.surface) measure(job.surface, job.opaque, job.content);
        if (left[job.picture].fetch_sub(1) == 1) {
            std::lock_guard<std::mutex> hold(mutex);
            complete.push_back(job.picture);
            wake.notify_one();
        }
    };
    auto work = [&] {
        for (;;) {
            size_t j;
            {
                std::lock_guard<std::mutex> hold(mutex);
                if (front == back) return;
                j = order[front++];
            }
            run(j);
        }
    };
    // A picture made ahead is already on a worker: it makes its bands itself.
    const size_t helpers =
        order.size() > 1 && !WorkerPool::onWorker() ? std::min(order.size(), size_t(WorkerPool::shared().threads())) : 0;
    if (helpers == 0) {
        work();
        for (size_t i = 0; i < pictures.size(); ++i) finish(i);
        return;
    }
    std::vector<std::future<void>> running;
    for (size_t i = 0; i < helpers; ++i) running.push_back(WorkerPool::shared().submit(work));
    // Small enough that a picture done meanwhile waits a fraction of a millisecond.
    auto small = [&](size_t j) { return std::int64_t(pictures[jobs[j].picture].outW) * jobs[j].rows <= kBandPixels / 4; };
    for (size_t handled = 0; handled < pictures.size();) {
        std::unique_lock<std::mutex> hold(mutex);
        if (complete.empty() && front < back && small(order[back - 1])) {
            const size_t j = order[--back];
            hold.unlock();
            run(j);
            continue;
        }
        wake.wait(hold, [&] { return !complete.empty(); });
        const size_t i = complete.front();
        complete.pop_front();
        hold.unlock();
        finish(i);
        ++handled;
    }
    for (auto& r : running) r.get();
}

// A first-screen picture on its way to the store: the box its texture
// holds, and the bands holding those pixels until they are written.
struct Keeping : pictureStore::Rows {
    std::string key;
    std::uint64_t hash = 0;
    pictureStore::Stored box;
    std::vector<Band> bands;
    Keeping() = default;
    Keeping(const Keeping&) = delete;
    Keeping& operator=(const Keeping&) = delete;
    ~Keeping() override {
        for (auto& b : bands) SDL_FreeSurface(b.surface);
    }
    const void* row(int y) const override {
        const int py = box.y0 + y;
        for (const Band& b : bands)
            if (py >= b.y0 && py < b.y0 + b.surface->h && box.x0 >= b.x0 && box.x0 + box.w <= b.x0 + b.surface->w)
                return static_cast<const Uint8*>(b.surface->pixels) + size_t(py - b.y0) * size_t(b.surface->pitch) +
                       size_t(box.x0 - b.x0) * 4;
        return nullptr;
    }
    bool whole() const {
        for (int y = 0; y < box.h; ++y)
            if (!row(y)) return false;
        return true;
    }
};
using KeepList = std::vector<std::unique_ptr<Keeping>>;

// Takes a first-screen picture's bands for the store: the box its texture holds.
void keep(Picture& p, const Box& box, KeepList& into) {
    auto k = std::make_unique<Keeping>();
    k->key = p.storeKey;
    k->hash = p.sourceHash;
    k->box.fullW = p.outW;
    k->box.fullH = p.outH;
    k->box.x0 = box.x0;
    k->box.y0 = box.y0;
    k->box.w = box.x1 - box.x0;
    k->box.h = box.y1 - box.y0;
    k->box.opaque = p.opaque;
    k->bands = std::move(p.bands);
    p.bands.clear();
    if (k->whole()) into.push_back(std::move(k));
}

// Writes the first screen's pictures on a worker and removes those of
// earlier first screens; the bands are freed as they are written.
void writeFirstScreen(std::shared_ptr<KeepList> pictures, std::set<std::string> keys) {
    WorkerPool::shared().submit([folder = pictureStore::folder(), pictures = std::move(pictures), keys = std::move(keys)] {
        bool failed = false;
        for (auto& k : *pictures) {
            failed = !pictureStore::save(folder, k->key, k->hash, k->box, *k) || failed;
            k.reset();
        }
        pictureStore::keepOnly(folder, keys);
        if (failed) log::info("picture store: cannot write to ", folder, "; the next start makes its pictures again");
    });
}

// The texture of a rasterised picture (render thread); its bands are freed,
// or go to `keeping` when the picture is one the store keeps.
TextureRef toTexture(Picture& p, KeepList* keeping = nullptr) {
    TextureRef r;
    if (p.bands.empty() || !target().renderer) {
        p.drop();
        return r;
    }
    const int fullW = p.outW, fullH = p.outH;
    // What the bands hold, in the whole picture's pixels.
    Box box{fullW, fullH, 0, 0};
    for (const Band& b : p.bands) {
        if (b.content.x1 <= b.content.x0) continue;
        box.x0 = std::min(box.x0, b.x0 + b.content.x0);
        box.x1 = std::max(box.x1, b.x0 + b.content.x1);
        box.y0 = std::min(box.y0, b.y0 + b.content.y0);
        box.y1 = std::max(box.y1, b.y0 + b.content.y1);
    }
    if (box.x1 <= box.x0) box = {0, 0, 1, 1};  // nothing visible: one clear pixel
    bool rgba = p.bands[0].surface->format->format == SDL_PIXELFORMAT_RGBA32;
    // Borders are worth cutting only when they are a good part of the picture.
    bool trim = !p.whole && rgba && std::int64_t(box.x1 - box.x0) * (box.y1 - box.y0) * 10 < std::int64_t(fullW) * fullH * 9;
    if (!trim) box = {0, 0, fullW, fullH};
    if (p.bands.size() == 1 && !trim) {
        r = fromSurface(p.bands[0].surface);
    } else {
        // Bands go straight into the texture: no full-size copy in between.
        int access = soft::isSoftware(target().renderer) ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        r.texture = SDL_CreateTexture(target().renderer, soft::textureFormat(target().renderer), access, box.x1 - box.x0,
                                      box.y1 - box.y0);
        r.width = fullW;
        r.height = fullH;
        if (r.texture) {
            SDL_SetTextureBlendMode(r.texture, SDL_BLENDMODE_BLEND);
            for (const Band& b : p.bands) {
                int y0 = std::max(box.y0, b.y0), y1 = std::min(box.y1, b.y0 + b.surface->h);
                int w = std::min(box.x1, b.x0 + b.surface->w) - box.x0;
                if (y1 <= y0 || w <= 0 || box.x0 < b.x0) continue;
                SDL_Rect rows{0, y0 - box.y0, w, y1 - y0};
                const Uint8* from = static_cast<const Uint8*>(b.surface->pixels) + size_t(y0 - b.y0) * size_t(b.surface->pitch) +
                                    size_t(box.x0 - b.x0) * 4;
                soft::updateTexture(r.texture, &rows, from, b.surface->pitch);
            }
        }
        r.left = float(box.x0) / float(fullW);
        r.right = float(box.x1) / float(fullW);
        r.top = float(box.y0) / float(fullH);
        r.bottom = float(box.y1) / float(fullH);
    }
    r.opaque = r.texture && p.opaque;
    if (r.texture && rgba && keeping && p.firstScreen && !p.fromStore) keep(p, box, *keeping);
    p.drop();
    return r;
}

std::string storeKeyOf(const Key& k) {
    return std::get<0>(k) + "|" + std::to_string(std::get<1>(k)) + "x" + std::to_string(std::get<2>(k)) +
           (std::get<3>(k) ? "|whole" : "");
}

Key keyOf(const std::string& path, int w, int h, bool whole = false) {
    return isSvg(path) ? std::make_tuple(path, stepUp(w), stepUp(h), whole) : std::make_tuple(path, 0, 0, whole);
}

}  // namespace

Stats& stats() { return cache().stats; }

void setRepeatable(bool repeatable) { target().repeatable = repeatable; }

SDL_Renderer* currentRenderer() { return target().renderer; }
void setCurrentRenderer(SDL_Renderer* r) {
    if (r == target().renderer) return;
    clearTextureCache();
    target().renderer = r;
}

TextureRef placeholderTexture() {
    if (cache().placeholder.texture || !target().renderer) return cache().placeholder;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return cache().placeholder;
    auto* px = static_cast<Uint32*>(s->pixels);
    Uint32 magenta = SDL_MapRGBA(s->format, 230, 0, 200, 255), grey = SDL_MapRGBA(s->format, 120, 120, 120, 255);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) px[y * (s->pitch / 4) + x] = ((x / 4 + y / 4) % 2) ? grey : magenta;
    cache().placeholder = fromSurface(s);
    cache().placeholder.placeholder = true;
    if (cache().placeholder.texture) SDL_SetTextureScaleMode(cache().placeholder.texture, SDL_ScaleModeNearest);
    SDL_FreeSurface(s);
    return cache().placeholder;
}

namespace {

// The cached texture of `path` whose size is closest to w x h, or end().
std::map<Key, Entry>::iterator closestOf(const std::string& path, int w, int h, bool whole = false) {
    auto best = cache().textures.end();
    int bestDiff = 0;
    for (auto it = cache().textures.lower_bound(std::make_tuple(path, 0, 0, false));
         it != cache().textures.end() && std::get<0>(it->first) == path; ++it) {
        if (std::get<3>(it->first) != whole) continue;
        int d = std::abs(std::get<1>(it->first) - w) + std::abs(std::get<2>(it->first) - h);
        if (best == cache().textures.end() || d < bestDiff) {
            best = it;
            bestDiff = d;
        }
    }
    return best;
}

// Sizes made more than once: a picture that breathes or sways wobbles
// between a few sizes. When one of them is passed, it is put on a shelf
// instead of being freed; when that size is wanted again, the shelf gives it
// back at the frame a new rasterisation would have been taken, so every
// frame shows what it showed before, without the work.
constexpr std::size_t kShelfBudgetBytes = std::size_t(2) << 20;
constexpr std::uint64_t kShelfFrames = 600;  // kept unasked for 10 s at most

void noteMade(const Key& key) {
    if (cache().made.size() > 4096) cache().made.clear();  // a bound, not a history
    if (!cache().made.insert(key).second) cache().recurring.insert(key);
}

void dropShelved(std::map<Key, Entry>::iterator it) {
    cache().shelfBytes -= std::min(cache().shelfBytes, bytesOf(it->second.ref));
    soft::destroyTexture(it->second.ref.texture);
    cache().shelfWanted.erase(it->first);
    cache().shelf.erase(it);
}

void shelve(const Key& key, const Entry& e) {
    if (auto old = cache().shelf.find(key); old != cache().shelf.end()) dropShelved(old);
    cache().shelf.emplace(key, e);
    cache().shelfBytes += bytesOf(e.ref);
    // Over budget, the longest unused go.
    while (cache().shelfBytes > kShelfBudgetBytes && !cache().shelf.empty()) {
        auto oldest = cache().shelf.begin();
        for (auto it = cache().shelf.begin(); it != cache().shelf.end(); ++it)
            if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
        dropShelved(oldest);
    }
}

}  // namespace

namespace {

// Keeps a rasterised picture as the texture of `key` (render thread); an
// error is reported once. end() when there is no texture.
std::map<Key, Entry>::iterator store(const Key& key, Picture& p, KeepList* keeping = nullptr) {
    ++stats().rasterisations;
    if (p.bands.empty()) {
        reportOnce(p.path, p.error);
        return cache().textures.end();
    }
    if (auto it = cache().textures.find(key); it != cache().textures.end()) {
        p.drop();
        return it;
    }
    Entry e;
    e.ref = toTexture(p, keeping);
    if (!e.ref.texture) {
        if (target().renderer) reportOnce(p.path, SDL_GetError());
        return cache().textures.end();
    }
    e.lastUsed = Time::frameCount();
    cache().bytes += bytesOf(e.ref);
    cache().steady.forget(key);
    noteMade(key);
    return cache().textures.emplace(key, e).first;
}

void startAsync(const Key& key) {
    if (cache().async.count(key) || cache().shelfWanted.count(key)) return;
    if (cache().shelf.count(key)) {
        cache().shelfWanted.emplace(key, Time::frameCount());
        return;
    }
    cache().async.emplace(
        key, Async{WorkerPool::shared().submit([key] {
                       std::vector<Picture> one{Picture(std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key))};
                       rasterise(one);
                       return std::move(one[0]);
                   }),
                   Time::frameCount()});
}

bool makingAhead(const std::string& path) {
    auto it = cache().async.lower_bound(std::make_tuple(path, 0, 0, false));
    auto shelved = cache().shelfWanted.lower_bound(std::make_tuple(path, 0, 0, false));
    return (it != cache().async.end() && std::get<0>(it->first) == path) ||
           (shelved != cache().shelfWanted.end() && std::get<0>(shelved->first) == path);
}

// Frames a repeatable run gives the workers before it waits for a picture:
// long enough that it is nearly always made by then (taken the next frame,
// a frame of the win popup waited 18-35 ms for the board's four pictures),
// short enough that the borrowed picture is not seen for long (0.2 s).
constexpr std::uint64_t kRepeatableDelayFrames = 12;
constexpr std::int64_t kStorePixelsPerFrame = std::int64_t(720) * 1280;

// Turns finished pictures into textures (render thread); `wait` waits for
// all. Repeatable runs take every picture a fixed number of frames after it
// was started (waiting if it is late), so that each frame shows the same
// pictures however fast the workers were.
void collectAsync(bool wait) {
    const std::uint64_t now = Time::frameCount();
    // Shelved sizes come back when a rasterisation of them would.
    for (auto it = cache().shelfWanted.begin(); it != cache().shelfWanted.end();) {
        if (!wait && it->second + kRepeatableDelayFrames > now) {
            ++it;
            continue;
        }
        auto shelved = cache().shelf.find(it->first);
        if (shelved != cache().shelf.end() && !cache().textures.count(it->first)) {
            Entry e = shelved->second;
            e.lastUsed = now;
            cache().shelfBytes -= std::min(cache().shelfBytes, bytesOf(e.ref));
            cache().shelf.erase(shelved);
            cache().bytes += bytesOf(e.ref);
            cache().textures.emplace(it->first, e);
            cache().steady.forget(it->first);
        }
        it = cache().shelfWanted.erase(it);
    }
    // A frame takes in about a screen's worth of new pictures; the rest wait
    // for the next frames, shown meanwhile at the nearest size. A popup that
    // brings many at once is not one long frame. (Counted in pixels, not
    // time, so headless runs stay the same run after run.)
    std::int64_t room = wait ? std::numeric_limits<std::int64_t>::max() : kStorePixelsPerFrame;
    for (auto it = cache().async.begin(); it != cache().async.end() && room > 0;) {
        const bool due = wait || (target().repeatable && it->second.frame + kRepeatableDelayFrames <= now);
        if (!due && it->second.picture.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            ++it;
            continue;
        }
        if (target().repeatable && !due) {  // ready early: still shown from its frame on only
            ++it;
            continue;
        }
        Picture p = it->second.picture.get();
        room -= std::int64_t(std::get<1>(it->first)) * std::get<2>(it->first);
        store(it->first, p);
        it = cache().async.erase(it);
    }
}

}  // namespace

TextureRef imageTexture(const std::string& path, int w, int h, bool whole) {
    if (!target().renderer) return {};
    if (cache().reported.count(path)) return placeholderTexture();
    auto key = keyOf(path, w, h, whole);
    auto it = cache().textures.find(key);
    if (it == cache().textures.end() && isSvg(path)) {
        // While a picture changes size (a scale tween), the nearest texture
        // serves. Once the size holds still, or the nearest is far too small,
        // it is rasterised on a worker thread, and the nearest serves until
        // that is done.
        auto near = closestOf(path, std::get<1>(key), std::get<2>(key), whole);
        if (near != cache().textures.end()) {
            bool blocky = tooSmallToBorrow(std::get<1>(near->first), std::get<1>(key)) ||
                          tooSmallToBorrow(std::get<2>(near->first), std::get<2>(key));
            // One growing picture at a time on the workers: the next is made
            // at the size reached by then.
            if (cache().steady.steady(key) || (blocky && !makingAhead(path))) startAsync(key);
            near->second.lastUsed = Time::frameCount();
            return near->second.ref;
        }
    }
    if (it == cache().textures.end()) {
        std::vector<Picture> one{Picture(path, std::get<1>(key), std::get<2>(key), whole)};
        rasterise(one);
        it = store(key, one[0]);
        if (it == cache().textures.end()) return placeholderTexture();
    }
    it->second.lastUsed = Time::frameCount();
    return it->second.ref;
}

namespace {

std::map<Key, Entry>::iterator dropEntry(std::map<Key, Entry>::iterator it) {
    cache().bytes -= std::min(cache().bytes, bytesOf(it->second.ref));
    soft::destroyTexture(it->second.ref.texture);
    return cache().textures.erase(it);
}

void trimToBudget(std::size_t budget) {
    std::uint64_t now = Time::frameCount();
    // By budget alone. The frame's walk has asked for everything it draws,
    // so the pictures of the last frame alone (a level just closed) may go.
    trimCache(cache().textures, cache().bytes, budget, now, now, dropEntry, 1);
}

}  // namespace

TextureRef cachedTexture(const std::string& path, int w, int h) {
    auto it = cache().textures.find(keyOf(path, w, h));
    return it == cache().textures.end() ? TextureRef{} : it->second.ref;
}

void requestTexture(const std::string& path, int w, int h, bool ahead) {
    if (!target().renderer || cache().reported.count(path)) return;
    Key key = keyOf(path, w, h);
    // A picture the frame asks for stays, drawn or not: one that waits unseen
    // (a pose at alpha 0 until the level is won) must not be freed and made
    // again every few seconds.
    auto it = cache().textures.find(key);
    if (it == cache().textures.end()) it = closestOf(path, std::get<1>(key), std::get<2>(key));
    if (it != cache().textures.end()) {
        it->second.lastUsed = Time::frameCount();
        return;
    }
    // Only pictures with no texture at all are worth rasterising ahead.
    (ahead ? cache().ahead : cache().pending).insert(key);
}

bool rasterisePending() {
    collectAsync(false);
    // Pictures wanted later wait for a frame that has nothing of its own to
    // make (not the first frame of a scene or a level).
    if (cache().pending.empty())
        for (const Key& k : cache().ahead)
            if (!cache().textures.count(k)) startAsync(k);  // not just collected
    cache().ahead.clear();
    if (cache().pending.empty()) return false;
    // Room first, so that a new level's pictures do not pile onto the last one's.
    std::size_t coming = 0;
    for (const Key& k : cache().pending) coming += std::size_t(std::get<1>(k)) * std::size_t(std::get<2>(k)) * 4;
    trimToBudget(kTextureBudgetBytes - std::min(coming, kTextureBudgetBytes));
    // A shelved size is taken back as it is: the same pixels, no work.
    for (auto it = cache().pending.begin(); it != cache().pending.end();) {
        auto shelved = cache().shelf.find(*it);
        if (shelved == cache().shelf.end() || cache().textures.count(*it)) {
            ++it;
            continue;
        }
        Entry e = shelved->second;
        e.lastUsed = Time::frameCount();
        cache().shelfBytes -= std::min(cache().shelfBytes, bytesOf(e.ref));
        cache().shelfWanted.erase(*it);
        cache().shelf.erase(shelved);
        cache().bytes += bytesOf(e.ref);
        cache().textures.emplace(*it, e);
        it = cache().pending.erase(it);
    }
    if (cache().pending.empty()) return true;
    std::vector<Key> keys(cache().pending.begin(), cache().pending.end());
    cache().pending.clear();
    // In groups of a few megabytes: every picture of a group is in memory
    // twice (rasterised, and as its texture) until the group is done. The
    // program's first frame, with nothing else held yet, makes its pictures
    // in one group: all of them on the workers at once, shown sooner.
    const std::size_t kGroupBytes = cache().textures.empty() ? std::size_t(12) << 20 : std::size_t(3) << 20;
    const bool firstScreen = !cache().firstScreenMade && cache().textures.empty() && pictureStore::enabled();
    cache().firstScreenMade = true;
    std::set<std::string> firstScreenKeys;
    auto keeping = firstScreen ? std::make_shared<KeepList>() : nullptr;
    for (size_t first = 0; first < keys.size();) {
        std::vector<Picture> pictures;
        std::size_t bytes = 0;
        size_t end = first;
        for (; end < keys.size() && (end == first || bytes < kGroupBytes); ++end) {
            const Key& k = keys[end];
            Picture& p = pictures.emplace_back(std::get<0>(k), std::get<1>(k), std::get<2>(k), std::get<3>(k));
            if (firstScreen && isSvg(p.path)) {
                p.firstScreen = true;
                p.storeKey = storeKeyOf(k);
                firstScreenKeys.insert(p.storeKey);
            }
            bytes += std::size_t(std::get<1>(k)) * std::size_t(std::get<2>(k)) * 4;
        }
        // Textures are made on the render thread, each as soon as its picture is done.
        rasterise(pictures, [&](size_t i) { store(keys[first + i], pictures[i], keeping.get()); });
        first = end;
    }
    if (firstScreen) writeFirstScreen(std::move(keeping), std::move(firstScreenKeys));
    return true;
}

bool imageNativeSize(const std::string& path, int& w, int& h) {
    auto it = cache().native.find(path);
    if (it == cache().native.end()) {
        if (cache().reported.count(path)) return false;
        // An SVG's size is in its root; anything else is read once.
        std::string text;
        std::optional<SvgFrame> frame;
        if (isSvg(path) && assetExists(path) && readText(path, text)) frame = readSvgFrame(text);
        if (frame) {
            it = cache().native.emplace(path, std::make_pair(int(std::ceil(frame->width)), int(std::ceil(frame->height)))).first;
        } else {
            // Unsized: an SVG at its document size, a PNG at its own.
            ++stats().rasterisations;
            Picture p(path, 0, 0);
            read(p);
            if (!p.error.empty()) {
                reportOnce(path, p.error);
                return false;
            }
            it = cache().native.emplace(path, std::make_pair(p.outW, p.outH)).first;
            p.drop();
        }
    }
    w = it->second.first;
    h = it->second.second;
    return true;
}

void finishPictures() { collectAsync(true); }

void clearTextureCache() {
    collectAsync(true);
    soft::release();
    for (auto& [k, e] : cache().textures) soft::destroyTexture(e.ref.texture);
    cache().textures.clear();
    cache().bytes = 0;
    cache().made.clear();
    cache().recurring.clear();
    for (auto& [k, e] : cache().shelf) soft::destroyTexture(e.ref.texture);
    cache().shelf.clear();
    cache().shelfWanted.clear();
    cache().shelfBytes = 0;
    if (cache().placeholder.texture) soft::destroyTexture(cache().placeholder.texture);
    cache().placeholder = {};
}

namespace {
// Dropped by the engine (a test's reset, the end): pictures still being made
// are waited for, and textures go while their renderer is still there.
Cache::~Cache() {
    for (auto& [k, a] : async)
        if (a.picture.valid()) a.picture.get().drop();
    Target* t = Engine::existing<Target>();
    if (!t || !t->renderer) return;
    for (auto& [k, e] : textures) soft::destroyTexture(e.ref.texture);
    for (auto& [k, e] : shelf) soft::destroyTexture(e.ref.texture);
    if (placeholder.texture) soft::destroyTexture(placeholder.texture);
}
}  // namespace

namespace {

// Sizes a picture passed through while it was tweened: once another size of
// it is drawn instead, they are of no more use. Sizes it keeps coming back
// to stay while any size of it is drawn.
void dropPassedSizes(std::uint64_t frame) {
    auto recent = [frame](const Entry& e) { return e.lastUsed + 2 > frame; };
    for (auto first = cache().textures.begin(); first != cache().textures.end();) {
        auto end = first;
        bool drawn[2] = {false, false};  // without, with borders kept
        for (; end != cache().textures.end() && std::get<0>(end->first) == std::get<0>(first->first); ++end)
            drawn[std::get<3>(end->first)] |= recent(end->second);
        for (auto it = first; it != end;) {
            if (!drawn[std::get<3>(it->first)] || recent(it->second)) {
                ++it;
            } else if (cache().recurring.count(it->first)) {
                // Out of the cache as before; onto the shelf, its texture kept.
                shelve(it->first, it->second);
                cache().bytes -= std::min(cache().bytes, bytesOf(it->second.ref));
                it = cache().textures.erase(it);
            } else {
                it = dropEntry(it);
            }
        }
        first = end;
    }
}

}  // namespace

namespace {
constexpr std::size_t kReleaseAfterBytes = std::size_t(1) << 20;
}  // namespace

void trimTextureCache(std::uint64_t frame) {
    cache().steady.trim(frame);
    dropPassedSizes(frame);
    for (auto it = cache().shelf.begin(); it != cache().shelf.end();) {
        auto next = std::next(it);
        if (it->second.lastUsed + kShelfFrames < frame && !cache().shelfWanted.count(it->first)) dropShelved(it);
        it = next;
    }
    // Pictures of a level that has gone are freed a few seconds later.
    const std::size_t before = cache().bytes;
    trimCache(cache().textures, cache().bytes, kTextureBudgetBytes, frame, 60, dropEntry);
    // A level has gone with them, and the small blocks it held are free: the
    // heap gives their pages back instead of growing from level to level.
#ifdef __GLIBC__
    if (before >= cache().bytes + kReleaseAfterBytes) malloc_trim(0);
#endif
}

std::size_t textureCacheBytes() { return cache().bytes; }

Rect contentRect(const TextureRef& t, const Rect& r) {
    // Fractions count from the top; the local rectangle's y grows upwards.
    return {r.x + r.w * t.left, r.y + r.h * (1 - t.bottom), r.w * (t.right - t.left), r.h * (t.bottom - t.top)};
}

}  // namespace fr::render
