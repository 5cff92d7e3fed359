#pragma once
// Textures of image files, made on first use and kept. SVG art is rasterised
// at the pixel size it is drawn (rounded up to a step so that small size
// changes reuse one texture); PNG files load once at their own size. A file
// that cannot be read logs one error line and gives the placeholder checker.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Math.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace fr::render {

struct TextureRef {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels of the whole picture
    bool placeholder = false;
    bool opaque = false;  // every pixel fully opaque
    // The part of the picture the texture holds, as fractions of it (y
    // down): pictures are kept without their transparent borders, which in
    // full-frame level layers are most of the picture.
    float left = 0, top = 0, right = 1, bottom = 1;
};

// The part of `r` (a local rectangle, y up, that the whole picture fills)
// where the texture's pixels go.
Rect contentRect(const TextureRef& t, const Rect& r);

// Counters for tests and benchmarks.
struct Stats {
    std::uint64_t rasterisations = 0;  // SVG rasterisations and image decodes
    std::uint64_t textRenders = 0;     // text textures made
    std::uint64_t drawCalls = 0;
    std::uint64_t framesDrawn = 0;    // frames that changed any pixel of the screen
    std::uint64_t pixelsRedrawn = 0;  // screen pixels those frames drew again
};
Stats& stats();

// Size step of SVG rasterisation in pixels.
constexpr int kSvgSizeStep = 1;

// The texture of `path` (relative to the data directory) for drawing at
// about w x h pixels. Needs a renderer (see Renderer). `whole` keeps the
// transparent borders (textures mapped by coordinates, such as line materials).
TextureRef imageTexture(const std::string& path, int w, int h, bool whole = false);
// The texture already made for drawing `path` at w x h, or an empty ref;
// never rasterises.
TextureRef cachedTexture(const std::string& path, int w, int h);
// Notes that a frame is about to draw the image at this size. Missing
// textures noted this way are rasterised together, on worker threads, by
// rasterisePending(), so a frame that shows many new pictures (start-up, a
// level loading) does not rasterise them one after another.
// `ahead`: not needed this frame; a missing picture is made on a worker
// thread, from a frame that makes nothing else, and kept once made.
void requestTexture(const std::string& path, int w, int h, bool ahead = false);
// True when it made pictures (the frame is a heavy one).
bool rasterisePending();
// Waits for the pictures being made on worker threads and keeps them, so
// that nothing runs on after (a fuzz target between two inputs).
void finishPictures();
// The magenta/grey checker shown for unreadable images.
TextureRef placeholderTexture();
// Pixel size of an image file as drawn at scale 1 (SVG: its document size).
bool imageNativeSize(const std::string& path, int& w, int& h);

// Frees every cached texture (renderer change, tests). Error lines are kept
// so that a missing file is still reported once.
void clearTextureCache();
// Drops textures not used for many frames, and the least recently used
// ones while the cache holds more than its budget (call every frame).
constexpr std::size_t kTextureBudgetBytes = std::size_t(24) << 20;
void trimTextureCache(std::uint64_t frame);
std::size_t textureCacheBytes();

// Repeatable runs (headless) take a picture made on a worker thread in the
// frame after it was asked for, waiting when it is late, so that every run
// shows the same frames; otherwise it is taken when it is ready.
void setRepeatable(bool repeatable);

// The renderer that textures are made for; set by the render service.
SDL_Renderer* currentRenderer();
void setCurrentRenderer(SDL_Renderer* r);

}  // namespace fr::render
