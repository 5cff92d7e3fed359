#pragma once
// The logical screen: the window's drawable size in pixels. Headless runs and
// screenshots use the 720x1280 reference; a window may have any size.
namespace fr::Screen {

constexpr int kReferenceWidth = 720;
constexpr int kReferenceHeight = 1280;

int width();
int height();
void setSize(int w, int h);
inline float aspect() { return float(width()) / float(height()); }

}  // namespace fr::Screen
