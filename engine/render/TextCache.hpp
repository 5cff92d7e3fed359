#pragma once
// Text textures: DejaVu Sans (regular or bold) rendered white at a pixel
// size, wrapped to a pixel width, and kept per (text, size, style, width,
// alignment); the colour is applied when drawing.
#include <cstdint>
#include <string>

#include "engine/render/TextureCache.hpp"

namespace fr::render {

enum class HAlign { Left, Center, Right };

// wrapWidth <= 0: no wrapping (new lines still break). With `scale`, a size
// that changes every frame is served by the nearest size already made, and
// *scale is what to multiply its pixel size by to draw it at the size asked.
TextureRef textTexture(const std::string& text, int pixelSize, bool bold, int wrapWidth, HAlign align, float* scale = nullptr);
// Notes a text that a hidden popup will show: kept if made, else made by
// makeWarmTexts.
void warmText(const std::string& text, int pixelSize, bool bold, int wrapWidth, HAlign align);
// Makes one of the texts noted this frame when the frame is `quiet` (it
// made no pictures), and forgets the others until they are noted again.
void makeWarmTexts(bool quiet);
void clearTextCache();
// Drops textures not used for a while, and the least recently used ones
// while over the cache's budget (call every frame).
void trimTextCache(std::uint64_t frame);

// Fonts; an unreadable font logs one error line and texts draw nothing.
bool fontsReady();
// Widths of texts in pixels at `pixelSize` (false when the font cannot be read).
bool textWidth(const std::string& text, int pixelSize, bool bold, int& width);
// One line's height and the step from line to line, in pixels.
void lineMetrics(int pixelSize, bool bold, int& height, int& skip);
void closeFonts();

}  // namespace fr::render
