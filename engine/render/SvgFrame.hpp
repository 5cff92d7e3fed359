#pragma once
// The frame of an SVG document read from its root element: its size in
// pixels and the user-space rectangle (viewBox) shown in it. Knowing it
// gives an SVG's size without parsing the whole document.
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
// and the document is then parsed for its size.
std::optional<SvgFrame> readSvgFrame(std::string_view svg);

}  // namespace fr::render
