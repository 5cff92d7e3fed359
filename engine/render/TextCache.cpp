#include "engine/render/TextCache.hpp"

#include "engine/render/SoftwareBlit.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <map>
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

std::map<std::pair<int, int>, TTF_Font*> g_fonts;  // (bold, size)
std::map<std::tuple<std::string, int, int, int, int>, Entry> g_texts;
bool g_fontFailed[2] = {false, false};

TTF_Font* font(bool bold, int size) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        if (!g_fontFailed[0]) log::err("fonts: ", TTF_GetError());
        g_fontFailed[0] = g_fontFailed[1] = true;
        return nullptr;
    }
    auto key = std::make_pair(int(bold), size);
    auto it = g_fonts.find(key);
    if (it != g_fonts.end()) return it->second;
    if (g_fontFailed[bold]) return nullptr;
    TTF_Font* f = TTF_OpenFont(kFontFiles[bold], size);
    if (!f) {
        log::err("font ", kFontFiles[bold], ": ", TTF_GetError());
        g_fontFailed[bold] = true;
        return nullptr;
    }
    g_fonts[key] = f;
    return f;
}

}  // namespace

bool fontsReady() { return font(false, 16) != nullptr; }

TextureRef textTexture(const std::string& text, int pixelSize, bool bold, int wrapWidth, HAlign align) {
    SDL_Renderer* r = currentRenderer();
    if (!r || text.empty()) return {};
    pixelSize = std::clamp(pixelSize, 1, 512);
    wrapWidth = std::max(wrapWidth, 0);
    auto key = std::make_tuple(text, pixelSize, int(bold), wrapWidth, int(align));
    auto it = g_texts.find(key);
    if (it == g_texts.end()) {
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
    }
    it->second.lastUsed = Time::frameCount();
    return it->second.ref;
}

void clearTextCache() {
    for (auto& [k, e] : g_texts) SDL_DestroyTexture(e.ref.texture);
    g_texts.clear();
}

void trimTextCache(std::uint64_t frame) {
    constexpr std::uint64_t kKeepFrames = 300;
    for (auto it = g_texts.begin(); it != g_texts.end();) {
        if (it->second.lastUsed + kKeepFrames < frame) {
            SDL_DestroyTexture(it->second.ref.texture);
            it = g_texts.erase(it);
        } else {
            ++it;
        }
    }
}

void closeFonts() {
    clearTextCache();
    for (auto& [k, f] : g_fonts) TTF_CloseFont(f);
    g_fonts.clear();
}

}  // namespace fr::render
