#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.hpp"
#include "engine/render/Pixels.hpp"

namespace fr::render {

bool WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) {
        log::err("png ", path, ": no pixels to write");
        return false;
    }
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log::err("png ", path, ": ", SDL_GetError());
        return false;
    }
    std::error_code ec;
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    bool ok = IMG_SavePNG(s, tmp.c_str()) == 0;
    std::string why = ok ? "" : IMG_GetError();
    SDL_FreeSurface(s);
    if (ok) {
        std::filesystem::rename(tmp, target, ec);
        if (ec) {
            ok = false;
            why = ec.message();
        }
    }
    if (!ok) {
        std::filesystem::remove(tmp, ec);
        log::err("png ", path, ": could not write (", why, ")");
    }
    return ok;
}

bool ReadPng(const std::string& path, Pixels& out) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) return false;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!c) return false;
    out.width = c->w;
    out.height = c->h;
    out.rgba.resize(std::size_t(c->w) * c->h * 4);
    SDL_LockSurface(c);
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&out.rgba[std::size_t(y) * c->w * 4], static_cast<std::uint8_t*>(c->pixels) + y * c->pitch,
                    std::size_t(c->w) * 4);
    SDL_UnlockSurface(c);
    SDL_FreeSurface(c);
    return true;
}

}  // namespace fr::render
