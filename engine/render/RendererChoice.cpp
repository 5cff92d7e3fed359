#include "engine/render/RendererChoice.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

#include "engine/core/CommandLine.hpp"
#include "engine/core/Log.hpp"

FR_OPTION("--renderer", "MODE", "auto | gpu | software (auto: software where GL is; env FENNRIG_RENDERER)");

namespace fr::render {

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool truthy(const char* v) { return v && *v && std::string(v) != "0" && lower(v) != "false"; }

// Mesa's environment switches that make every GL context a software one.
bool softwareGlForced() {
    if (truthy(std::getenv("LIBGL_ALWAYS_SOFTWARE"))) return true;
    const char* gallium = std::getenv("GALLIUM_DRIVER");
    if (!gallium) return false;
    std::string g = lower(gallium);
    return g == "llvmpipe" || g == "softpipe" || g == "swr";
}

#if defined(SDL_VIDEO_DRIVER_X11)
// Direct rendering on X goes through DRI3 or DRI2 (Mesa) or NV-GLX (NVIDIA's
// own driver); a server with none of them (Xvfb, a forwarded display) gives
// only indirect or software GL. SDL has loaded Xlib for its window already:
// it is looked up, not linked, so a run without X never loads it.
bool x11OffersDirectGl(Display* display) {
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return true;  // cannot tell: let GL decide
    using Query = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<Query>(dlsym(xlib, "XQueryExtension"));
    bool direct = !query;
    for (const char* name : {"DRI3", "DRI2", "NV-GLX"}) {
        int opcode = 0, event = 0, error = 0;
        if (query && query(display, name, &opcode, &event, &error)) direct = true;
    }
    dlclose(xlib);
    return direct;
}
#endif

// A GPU the process may use: a DRM render node that opens, or NVIDIA's device.
bool gpuDevicePresent() {
    for (int n = 128; n < 136; ++n) {
        std::string node = "/dev/dri/renderD" + std::to_string(n);
        int fd = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
    }
    return ::access("/dev/nvidia0", F_OK) == 0;
}

}  // namespace

std::optional<RendererKind> parseRendererKind(const std::string& text) {
    std::string t = lower(text);
    if (t == "auto") return RendererKind::Auto;
    if (t == "gpu") return RendererKind::Gpu;
    if (t == "software") return RendererKind::Software;
    return std::nullopt;
}

RendererKind requestedRenderer() {
    if (cli::args().has("--renderer"))
        if (auto k = parseRendererKind(cli::args().get("--renderer"))) return *k;
    if (const char* env = std::getenv("FENNRIG_RENDERER"); env && *env) {
        if (auto k = parseRendererKind(env)) return *k;
        log::err("FENNRIG_RENDERER=", env, ": expected auto, gpu or software; choosing automatically");
    }
    return RendererKind::Auto;
}

bool onlySoftwareGl(SDL_Window* window) {
    if (softwareGlForced()) return true;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info)) return false;
    switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
        case SDL_SYSWM_X11:
            return !x11OffersDirectGl(info.info.x11.display);
#endif
        case SDL_SYSWM_WAYLAND:
            return !gpuDevicePresent();
        default:
            return false;
    }
}

bool isSoftwareGlName(const std::string& glRenderer) {
    std::string n = lower(glRenderer);
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader"})
        if (n.find(soft) != std::string::npos) return true;
    return false;
}

std::string glRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0) return {};
    if (std::string(info.name).rfind("opengl", 0) != 0) return {};
    // The renderer's context is current on this thread once it is made.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

}  // namespace fr::render
