#include "engine/render/Screen.hpp"

#include <algorithm>

namespace fr::Screen {

namespace {
int g_w = kReferenceWidth, g_h = kReferenceHeight;
int g_windowW = kReferenceWidth, g_windowH = kReferenceHeight;
int g_x = 0, g_y = 0;
}  // namespace

int width() { return g_w; }
int height() { return g_h; }
int windowWidth() { return g_windowW; }
int windowHeight() { return g_windowH; }
int originX() { return g_x; }
int originY() { return g_y; }

void setSize(int w, int h) {
    g_w = g_windowW = std::max(w, 1);
    g_h = g_windowH = std::max(h, 1);
    g_x = g_y = 0;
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
    g_windowW = std::max(ww, 1);
    g_windowH = std::max(wh, 1);
    fitArea(g_windowW, g_windowH, g_w, g_h);
    g_x = (g_windowW - g_w) / 2;
    g_y = (g_windowH - g_h) / 2;
}

}  // namespace fr::Screen
