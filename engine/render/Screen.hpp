#pragma once
// The logical screen: the game's area in pixels. Headless runs and
// screenshots use the 720x1280 reference. A window may have any size and
// shape; the game keeps its 9:16 shape in the largest such area centred in
// the window, and the rest of the window (the letterbox) shows the backdrop.
namespace fr::Screen {

constexpr int kReferenceWidth = 720;
constexpr int kReferenceHeight = 1280;

// The game's area.
int width();
int height();
inline float aspect() { return float(width()) / float(height()); }

// Sets the game's area directly: it fills a window of the same size.
void setSize(int w, int h);

// Sets the window's drawable size; the game's area becomes the largest 9:16
// area centred in it.
void setWindow(int w, int h);
int windowWidth();
int windowHeight();
// Where the game's area starts in the window, in pixels.
int originX();
int originY();

// The largest w x h of the reference shape inside a window of ww x wh.
void fitArea(int ww, int wh, int& w, int& h);

}  // namespace fr::Screen
