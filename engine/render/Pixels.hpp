#pragma once
// RGBA pixel buffers: read back from a camera's target and written as PNG.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace fr {
class Camera;
}

namespace fr::render {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom, 4 bytes a pixel
    bool empty() const { return width <= 0 || height <= 0; }
    const std::uint8_t* at(int x, int y) const { return &rgba[(std::size_t(y) * width + x) * 4]; }
};

// A rectangle of target pixels, origin top-left; w or h <= 0 means the whole target.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The pixels of what `camera` drew last (its off-screen target, or the
// screen when it draws to the screen or is null). Empty without a renderer.
Pixels ReadPixels(Camera* camera, PixelRect rect = {});

// Writes a PNG atomically (a temporary file renamed into place). A failure
// logs one error line naming the file and returns false.
bool WritePng(const std::string& path, const std::uint8_t* rgba, int width, int height);
inline bool WritePng(const std::string& path, const Pixels& p) { return WritePng(path, p.rgba.data(), p.width, p.height); }
// Reads a PNG into RGBA; on failure `error`, when given, says why.
bool ReadPng(const std::string& path, Pixels& out, std::string* error = nullptr);

}  // namespace fr::render
