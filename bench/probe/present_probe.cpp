// Preloaded into a program under measurement: when it first shows a frame
// (SDL_RenderPresent, or a software window's SDL_UpdateWindowSurface or
// SDL_UpdateWindowSurfaceRects), it writes the CLOCK_MONOTONIC time in
// nanoseconds, one decimal line, to the file descriptor named by
// FENNRIG_PRESENT_FD, once that call has returned. Any SDL program can be
// measured this way, with nothing of its own changed.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Rect;

namespace {

std::atomic<bool> g_reported{false};

void report() {
    if (g_reported.exchange(true)) return;
    const char* fd = std::getenv("FENNRIG_PRESENT_FD");
    if (!fd) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    char line[32];
    int n = std::snprintf(line, sizeof line, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
    if (n > 0) (void)!write(std::atoi(fd), line, size_t(n));
}

template <class F>
F real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_RenderPresent(SDL_Renderer* r) {
    static auto next = real<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    if (next) next(r);
    report();
}

extern "C" __attribute__((visibility("default"))) int SDL_UpdateWindowSurface(SDL_Window* w) {
    static auto next = real<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
    int rc = next ? next(w) : -1;
    report();
    return rc;
}

extern "C" __attribute__((visibility("default"))) int SDL_UpdateWindowSurfaceRects(SDL_Window* w, const SDL_Rect* rects, int n) {
    static auto next = real<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    int rc = next ? next(w, rects, n) : -1;
    report();
    return rc;
}
