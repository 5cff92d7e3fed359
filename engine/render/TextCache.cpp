#include "engine/render/TextCache.hpp"

#include "engine/render/CacheBudget.hpp"
#include "engine/render/SoftwareBlit.hpp"
#include "engine/render/SteadySizes.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>
#include <map>
#include <memory>
#include <set>
#include <tuple>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"

namespace fr::render {

namespace {

const char* const kFontFiles[2] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};

struct Entry {
    TextureRef ref;
    std::uint64_t lastUsed = 0;
};

// An open font, closed with its entry (dropped, cleared, or at exit).
struct FontCloser {
    void operator()(TTF_Font* f) const {
        if (TTF_WasInit()) TTF_CloseFont(f);
    }
};
struct Font {
    std::unique_ptr<TTF_Font, FontCloser> font;
    std::uint64_t lastUsed;
};
std::map<std::pair<int, int>, Font> g_fonts;  // (bold, size)
using Key = std::tuple<std::string, int, int, int, int>;  // text, size, bold, wrap width, alignment
std::map<Key, Entry> g_texts;
std::size_t g_bytes = 0;
SteadySizes<Key> g_steady;
// Text textures are small; this many bytes is a screenful many times over.
constexpr std::size_t kBudgetBytes = std::size_t(2) << 20;

std::size_t bytesOf(const TextureRef& r) { return std::size_t(r.width) * std::size_t(r.height) * 4; }

// The made texture of the same text and style nearest in size, wrapped at
// the same width for its size, or end().
std::map<Key, Entry>::iterator nearestSize(const Key& key) {
    const auto& [text, size, bold, wrap, align] = key;
    auto best = g_texts.end();
    for (auto it = g_texts.lower_bound(Key{text, 0, 0, 0, 0}); it != g_texts.end() && std::get<0>(it->first) == text; ++it) {
        const auto& [t, s, b, w, a] = it->first;
        if (b != bold || a != align || (w == 0) != (wrap == 0)) continue;
        if (wrap && std::fabs(float(w) / float(s) - float(wrap) / float(size)) > 0.02f * float(wrap) / float(size)) continue;
        if (best == g_texts.end() || std::abs(s - size) < std::abs(std::get<1>(best->first) - size)) best = it;
    }
    return best;
}
bool g_fontFailed[2] = {false, false};

TTF_Font* font(bool bold, int size) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!g_fontFailed[0]) log::err("fonts: ", TTF_GetError());
        g_fontFailed[0] = g_fontFailed[1] = true;
        return nullptr;
    }
    auto key = std::make_pair(int(bold), size);
    auto it = g_fonts.find(key);
    if (it != g_fonts.end()) {
        it->second.lastUsed = Time::frameCount();
        return it->second.font.get();
    }
    if (g_fontFailed[bold]) return nullptr;
    TTF_Font* f = TTF_OpenFont(kFontFiles[bold], size);
    if (!f) {
        log::err("font ", kFontFiles[bold], ": ", TTF_GetError());
        g_fontFailed[bold] = true;
        return nullptr;
    }
    g_fonts[key] = Font{std::unique_ptr<TTF_Font, FontCloser>(f), Time::frameCount()};
    return f;
}

// A text in use keeps its font open, glyphs and all, for the texts that
// replace it (a popup's title picked at random when it opens).
void touch(std::map<Key, Entry>::iterator it) {
    it->second.lastUsed = Time::frameCount();
    auto f = g_fonts.find({std::get<2>(it->first), std::get<1>(it->first)});
    if (f != g_fonts.end()) f->second.lastUsed = Time::frameCount();
}

std::set<Key> g_warm;  // texts hidden popups will show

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
    auto it = g_texts.find(key);
    if (it == g_texts.end() && scale) {
        // While the size changes every frame, the nearest size serves, scaled,
        // unless it would be blown up into blocks.
        auto near = nearestSize(key);
        if (near != g_texts.end() && !g_steady.steady(key) && !tooSmallToBorrow(std::get<1>(near->first), pixelSize)) {
            near->second.lastUsed = Time::frameCount();
            *scale = float(pixelSize) / float(std::get<1>(near->first));
            return near->second.ref;
        }
    }
    if (it == g_texts.end()) {
        g_steady.forget(key);
        TTF_Font* f = font(bold, pixelSize);
        if (!f) return {};
        TTF_SetFontWrappedAlign(f, align == HAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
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
        it = g_texts.emplace(key, e).first;
        g_bytes += bytesOf(e.ref);
    }
    touch(it);
    return it->second.ref;
}

void warmText(const std::string& text, int pixelSize, bool bold, int wrapWidth, HAlign align) {
    auto key = keyOf(text, pixelSize, bold, wrapWidth, align);
    if (auto it = g_texts.find(key); it != g_texts.end()) {
        touch(it);
        return;
    }
    g_warm.insert(key);
}

void makeWarmTexts(bool quiet) {
    if (quiet && !g_warm.empty()) {
        const auto& [text, size, bold, wrap, align] = *g_warm.begin();
        textTexture(text, size, bold != 0, wrap, HAlign(align));
    }
    g_warm.clear();
}

void clearTextCache() {
    for (auto& [k, e] : g_texts) SDL_DestroyTexture(e.ref.texture);
    g_texts.clear();
    g_bytes = 0;
    g_steady.clear();
}

void trimTextCache(std::uint64_t frame) {
    g_steady.trim(frame);
    auto drop = [](std::map<Key, Entry>::iterator it) {
        g_bytes -= std::min(g_bytes, bytesOf(it->second.ref));
        SDL_DestroyTexture(it->second.ref.texture);
        return g_texts.erase(it);
    };
    trimCache(g_texts, g_bytes, kBudgetBytes, frame, 300, drop);
    // A font size keeps its glyphs: sizes not used for a few seconds close.
    for (auto it = g_fonts.begin(); it != g_fonts.end();) {
        if (it->second.lastUsed + 300 < frame) {
            it = g_fonts.erase(it);
        } else {
            ++it;
        }
    }
}

void closeFonts() {
    clearTextCache();
    g_fonts.clear();
}

}  // namespace fr::render
