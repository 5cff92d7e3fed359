#include "engine/render/Screen.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"

namespace fr::Screen {

namespace {
// The game's area within the window; the reference screen until a window says otherwise.
struct Area {
    int w = kReferenceWidth, h = kReferenceHeight;
    int windowW = kReferenceWidth, windowH = kReferenceHeight;
    int x = 0, y = 0;
};
Area& area() { return Engine::state<Area>(); }
}  // namespace

int width() { return area().w; }
int height() { return area().h; }
int windowWidth() { return area().windowW; }
int windowHeight() { return area().windowH; }
int originX() { return area().x; }
int originY() { return area().y; }

void setSize(int w, int h) {
    Area& a = area();
    a.w = a.windowW = std::max(w, 1);
    a.h = a.windowH = std::max(h, 1);
    a.x = a.y = 0;
}

void fitArea(int ww, int wh, int& w, int& h) {
    ww = std::max(ww, 1);
    wh = std::max(wh, 1);
    // Whole pixels, rounded to the narrow side: the canvases keep the full
    // reference width then, and at least the reference height.
    if (long(ww) * kReferenceHeight > long(wh) * kReferenceWidth) {
        h = wh;
        w = int(long(wh) * kReferenceWidth / kReferenceHeight);
    } else {
        w = ww;
        h = int((long(ww) * kReferenceHeight + kReferenceWidth - 1) / kReferenceWidth);
    }
    w = std::clamp(w, 1, ww);
    h = std::clamp(h, 1, wh);
}

void setWindow(int ww, int wh) {
    Area& a = area();
    a.windowW = std::max(ww, 1);
    a.windowH = std::max(wh, 1);
    fitArea(a.windowW, a.windowH, a.w, a.h);
    a.x = (a.windowW - a.w) / 2;
    a.y = (a.windowH - a.h) / 2;
}

}  // namespace fr::Screen
