#pragma once
// A text on a rectangle: DejaVu Sans (regular or bold), `fontSize` in the
// object's local units (canvas units on a canvas), wrapped to the rectangle's
// width and placed by `alignment`.
#include <string>

#include "engine/data/FieldCodec.hpp"
#include "engine/ui/Graphic.hpp"

namespace fr {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;  // false: lines run past the rectangle's width

    void draw(DrawContext& ctx, const Affine& world) override;
};

// "MiddleCenter", "upperLeft" ... or the integer 0..8.
template <> struct FieldCodec<TextAnchor> {
    static bool read(const Json& j, LoadContext& c, TextAnchor& out);
};

}  // namespace fr
