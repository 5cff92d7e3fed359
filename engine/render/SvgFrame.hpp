#pragma once
// The frame of an SVG document read from its root element: its size in
// pixels and the user-space rectangle (viewBox) shown in it. Knowing it
// gives an SVG's size without rasterising it, and lets a large picture be
// rasterised as horizontal bands on several threads: each band is the same
// document with a root that shows only that band's rows.
#include <optional>
#include <string>
#include <string_view>

namespace fr::render {

struct SvgFrame {
    float width = 0, height = 0;  // pixels at scale 1
    float viewX = 0, viewY = 0, viewW = 0, viewH = 0;
};

// Only the plain form is understood: a viewBox, and width and height in
// pixels (or left out) with the viewBox's aspect. Anything else is nullopt,
// and the document is then rasterised whole.
std::optional<SvgFrame> readSvgFrame(std::string_view svg);

// The document with its root rewritten to show rows [y0, y1) of the
// picture rasterised at `width` x `height` pixels: rasterised at
// width x (y1 - y0), it gives exactly those rows.
std::string svgBand(std::string_view svg, const SvgFrame& frame, int width, int height, int y0, int y1);

}  // namespace fr::render
