/*
 * Picks the size a window opens with and holds its last plain size in one shared record until it
 * is stored. initial() seeds that record, so save() has a size to write even when no resize was
 * noted. noteResize() overwrites it, and save() copies it to the preferences together with the
 * maximised flag, which it reads from the window at that moment.
 */
#include "engine/render/WindowSize.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Screen.hpp"

namespace fr::render::windowsize {

namespace {
constexpr int kMinWidth = 180, kMinHeight = 320;
// The window's last plain size, stored when the program ends.
struct Noted {
    int width = 0, height = 0;
};
Noted& noted() { return Engine::state<Noted>(); }
}  // namespace

Placement initial(int displayWidth, int displayHeight) {
    Placement p;
    const int dw = displayWidth > 0 ? displayWidth : 1280, dh = displayHeight > 0 ? displayHeight : 1280;
    int w = Prefs::GetInt(kWidthKey, 0), h = Prefs::GetInt(kHeightKey, 0);
    if (w <= 0 || h <= 0) {
        // With no stored size and an unknown display, 1280 * 0.6 gives a height of 768.
        h = std::max(int(dh * 0.6f), kMinHeight);
        w = h * Screen::kReferenceWidth / Screen::kReferenceHeight;
    }
    // A size stored on a larger display still fits this one.
    p.width = std::clamp(w, kMinWidth, std::max(dw, kMinWidth));
    // The inner max keeps the upper bound at or above the lower one, as std::clamp requires; a
    // display 300 high therefore still gives 320.
    p.height = std::clamp(h, kMinHeight, std::max(dh, kMinHeight));
    p.maximised = Prefs::GetInt(kMaximisedKey, 0) == 1;
    noted() = {p.width, p.height};
    return p;
}

void noteResize(SDL_Window* window) {
    if (!window) return;
    Uint32 flags = SDL_GetWindowFlags(window);
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowSize(window, &noted().width, &noted().height);
}

void save(SDL_Window* window) {
    const Noted n = noted();
    if (!window || n.width <= 0 || n.height <= 0) return;
    const bool maximised = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
    // The store writes its file on every change: only what differs.
    if (Prefs::GetInt(kWidthKey, 0) != n.width) Prefs::SetInt(kWidthKey, n.width);
    if (Prefs::GetInt(kHeightKey, 0) != n.height) Prefs::SetInt(kHeightKey, n.height);
    if (Prefs::GetInt(kMaximisedKey, 0) != int(maximised)) Prefs::SetInt(kMaximisedKey, int(maximised));
}

}  // namespace fr::render::windowsize
