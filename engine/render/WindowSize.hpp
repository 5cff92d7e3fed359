#pragma once
// The window's size between runs: kept in the preference store when the
// program ends, and given back (fitted to the display) at the next start.
// A fullscreen or maximised window keeps the size it had as a plain window.
struct SDL_Window;

namespace fr::render::windowsize {

struct Placement {
    int width = 0, height = 0;  // in window points
    bool maximised = false;
};

// The size to open with: the stored one when there is one, else 60 % of the
// display's height in the game's shape; never larger than the display.
Placement initial(int displayWidth, int displayHeight);
// Notes the window's plain size after a resize (ignored while fullscreen or maximised).
void noteResize(SDL_Window* window);
// Stores what was noted.
void save(SDL_Window* window);

// Keys in the preference store.
inline constexpr const char* kWidthKey = "WindowWidth";
inline constexpr const char* kHeightKey = "WindowHeight";
inline constexpr const char* kMaximisedKey = "WindowMaximised";

}  // namespace fr::render::windowsize
