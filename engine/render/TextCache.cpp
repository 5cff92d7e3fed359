#include "engine/render/TextCache.hpp"

#include "engine/render/CacheBudget.hpp"
#include "engine/render/SoftwareBlit.hpp"
#include "engine/render/SteadySizes.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Resources.hpp"

namespace fr::render {

namespace {

const char* const kFontFiles[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};

// The game's font: shipped in the data directory's fonts/, else the system's
// copy in a data folder of the desktop ($XDG_DATA_DIRS). Empty when neither has it.
std::string findFont(const std::string& file) {
    std::error_code ec;
    std::string shipped = Resources::fullPath("fonts/" + file);
    if (std::filesystem::is_regular_file(shipped, ec)) return shipped;
    const char* env = std::getenv("XDG_DATA_DIRS");
    std::istringstream dirs(env && *env ? env : "/usr/local/share:/usr/share");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (dir.empty()) continue;
        std::string system = dir + "/fonts/truetype/dejavu/" + file;
        if (std::filesystem::is_regular_file(system, ec)) return system;
    }
    return {};
}

struct Entry {
    TextureRef ref;
    std::uint64_t lastUsed = 0;
};

// An open font, closed with the cache (cleared, or at exit).
struct FontCloser {
    void operator()(TTF_Font* f) const {
        if (TTF_WasInit()) TTF_CloseFont(f);
    }
};
// One face per font file, set to the size asked for: a face per size would
// keep its own tables and glyphs for each of the dozens of sizes a run uses.
struct Font {
    std::unique_ptr<TTF_Font, FontCloser> font;
    int size = 0;
};
using Key = std::tuple<std::string, int, int, int, int>;  // text, size, bold, wrap width, alignment

// What the cache holds, owned by the engine; dropping it frees its textures
// and closes its fonts.
struct Texts {
    Font fonts[2];  // regular, bold
    std::map<Key, Entry> texts;
    std::size_t bytes = 0;
    SteadySizes<Key> steady;
    bool fontFailed[2] = {false, false};
    std::set<Key> warm;  // texts hidden popups will show
    ~Texts() {
        if (currentRenderer())
            for (auto& [k, e] : texts) soft::destroyTexture(e.ref.texture);
    }
};
Texts& T() { return Engine::state<Texts>(); }
// Text textures are small; this many bytes is a screenful many times over.
constexpr std::size_t kBudgetBytes = std::size_t(2) << 20;

std::size_t bytesOf(const TextureRef& r) { return std::size_t(r.width) * std::size_t(r.height) * 4; }

// The made texture of the same text and style nearest in size, wrapped at
// the same width for its size, or end().
std::map<Key, Entry>::iterator nearestSize(const Key& key) {
    const auto& [text, size, bold, wrap, align] = key;
    auto best = T().texts.end();
    for (auto it = T().texts.lower_bound(Key{text, 0, 0, 0, 0}); it != T().texts.end() && std::get<0>(it->first) == text; ++it) {
        const auto& [t, s, b, w, a] = it->first;
        if (b != bold || a != align || (w == 0) != (wrap == 0)) continue;
        if (wrap && std::fabs(float(w) / float(s) - float(wrap) / float(size)) > 0.02f * float(wrap) / float(size)) continue;
        if (best == T().texts.end() || std::abs(s - size) < std::abs(std::get<1>(best->first) - size)) best = it;
    }
    return best;
}

TTF_Font* font(bool bold, int size) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!T().fontFailed[0]) log::err("fonts: ", TTF_GetError());
        T().fontFailed[0] = T().fontFailed[1] = true;
        return nullptr;
    }
    Font& open = T().fonts[bold];
    if (open.font) {
        if (open.size != size) {
            if (TTF_SetFontSize(open.font.get(), size) != 0) {
                log::err("font ", kFontFiles[bold], " at ", size, " px: ", TTF_GetError());
                return nullptr;
            }
            open.size = size;
        }
        return open.font.get();
    }
    if (T().fontFailed[bold]) return nullptr;
    std::string file = findFont(kFontFiles[bold]);
    if (file.empty()) {
        log::err("font fonts/", kFontFiles[bold], ": not in ", Resources::dataDir(), " nor in the system's fonts");
        T().fontFailed[bold] = true;
        return nullptr;
    }
    TTF_Font* f = TTF_OpenFont(file.c_str(), size);
    if (!f) {
        log::err("font ", file, ": ", TTF_GetError());
        T().fontFailed[bold] = true;
        return nullptr;
    }
    open = Font{std::unique_ptr<TTF_Font, FontCloser>(f), size};
    return f;
}

void touch(std::map<Key, Entry>::iterator it) { it->second.lastUsed = Time::frameCount(); }

Key keyOf(const std::string& text, int pixelSize, bool bold, int wrapWidth, HAlign align) {
    return {text, std::clamp(pixelSize, 1, 512), int(bold), std::max(wrapWidth, 0), int(align)};
}

}  // namespace

bool fontsReady() { return font(false, 16) != nullptr; }

bool textWidth(const std::string& text, int pixelSize, bool bold, int& width) {
    width = 0;
    TTF_Font* f = font(bold, std::clamp(pixelSize, 1, 512));
    if (!f) return false;
    if (text.empty()) return true;
    int h = 0;
    return TTF_SizeUTF8(f, text.c_str(), &width, &h) == 0;
}

void lineMetrics(int pixelSize, bool bold, int& height, int& skip) {
    TTF_Font* f = font(bold, std::clamp(pixelSize, 1, 512));
    height = f ? TTF_FontHeight(f) : pixelSize;
    skip = f ? TTF_FontLineSkip(f) : pixelSize;
}

TextureRef textTexture(const std::string& text, int pixelSize, bool bold, int wrapWidth, HAlign align, float* scale) {
    if (scale) *scale = 1;
    SDL_Renderer* r = currentRenderer();
    if (!r || text.empty()) return {};
    auto key = keyOf(text, pixelSize, bold, wrapWidth, align);
    pixelSize = std::get<1>(key);
    wrapWidth = std::get<3>(key);
    auto it = T().texts.find(key);
    if (it == T().texts.end() && scale) {
        // While the size changes every frame, the nearest size serves, scaled,
        // unless it would be blown up into blocks.
        auto near = nearestSize(key);
        if (near != T().texts.end() && !T().steady.steady(key) && !tooSmallToBorrow(std::get<1>(near->first), pixelSize)) {
            near->second.lastUsed = Time::frameCount();
            *scale = float(pixelSize) / float(std::get<1>(near->first));
            return near->second.ref;
        }
    }
    if (it == T().texts.end()) {
        T().steady.forget(key);
        TTF_Font* f = font(bold, pixelSize);
        if (!f) return {};
        TTF_SetFontWrappedAlign(f, align == HAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == HAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                             : TTF_WRAPPED_ALIGN_RIGHT);
        ++stats().textRenders;
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrapWidth));
        if (!s) return {};
        Entry e;
        e.ref.texture = soft::textureFromSurface(r, s);
        e.ref.width = s->w;
        e.ref.height = s->h;
        SDL_FreeSurface(s);
        if (!e.ref.texture) return {};
        it = T().texts.emplace(key, e).first;
        T().bytes += bytesOf(e.ref);
    }
    touch(it);
    return it->second.ref;
}

void warmText(const std::string& text, int pixelSize, bool bold, int wrapWidth, HAlign align) {
    auto key = keyOf(text, pixelSize, bold, wrapWidth, align);
    if (auto it = T().texts.find(key); it != T().texts.end()) {
        touch(it);
        return;
    }
    T().warm.insert(key);
}

void makeWarmTexts(bool quiet) {
    if (quiet && !T().warm.empty()) {
        const auto& [text, size, bold, wrap, align] = *T().warm.begin();
        textTexture(text, size, bold != 0, wrap, HAlign(align));
    }
    T().warm.clear();
}

void clearTextCache() {
    for (auto& [k, e] : T().texts) soft::destroyTexture(e.ref.texture);
    T().texts.clear();
    T().bytes = 0;
    T().steady.clear();
}

void trimTextCache(std::uint64_t frame) {
    T().steady.trim(frame);
    auto drop = [](std::map<Key, Entry>::iterator it) {
        T().bytes -= std::min(T().bytes, bytesOf(it->second.ref));
        soft::destroyTexture(it->second.ref.texture);
        return T().texts.erase(it);
    };
    trimCache(T().texts, T().bytes, kBudgetBytes, frame, 300, drop);
}

void closeFonts() {
    clearTextCache();
    for (Font& f : T().fonts) f = Font{};
}

}  // namespace fr::render
