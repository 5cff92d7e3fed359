#pragma once
// Text textures: DejaVu Sans (regular or bold) rendered white at a pixel
// size, wrapped to a pixel width, and kept per (text, size, style, width,
// alignment); the colour is applied when drawing.
#include <cstdint>
#include <string>

#include "engine/render/TextureCache.hpp"

namespace fr::render {

enum class HAlign { Left, Center, Right };

// wrapWidth <= 0: no wrapping (new lines still break).
TextureRef textTexture(const std::string& text, int pixelSize, bool bold, int wrapWidth, HAlign align);
void clearTextCache();
void trimTextCache(std::uint64_t frame);

// Fonts; an unreadable font logs one error line and texts draw nothing.
bool fontsReady();
void closeFonts();

}  // namespace fr::render
