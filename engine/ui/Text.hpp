#pragma once
// A text on a rectangle: DejaVu Sans (regular or bold), `fontSize` in the
// object's local units (canvas units on a canvas), wrapped to the rectangle's
// width and placed by `alignment`.
#include <string>

#include "engine/data/FieldCodec.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/ui/Graphic.hpp"

namespace fr {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;  // false: lines run past the rectangle's width
    // Shrinks the text (down to 40 % of fontSize) until it fits the rectangle.
    bool bestFit = true;

    // The size the text is drawn at: fontSize, or less when it must shrink to fit.
    float fittedFontSize() const;

    void draw(DrawContext& ctx, const Affine& world) override;
    // Inside a hidden Prewarm subtree: the text is made ahead and kept, so
    // a popup's texts and their font are ready when it opens.
    void prefetch(DrawContext& ctx, const Affine& world) override;

private:
    struct Style {
        int px = 0, wrapPx = 0;
        int col = 1, row = 1;
        Vec2 ps;
    };
    // The pixel size and wrapping this text has under `m`; false when too small to draw.
    bool styleUnder(const Affine& m, const Rect& r, Style& s) const;
    render::HAlign hAlign(int col) const;
    // The last fit, kept while the text, its size and its box stay the same.
    mutable std::string fitText_;
    mutable float fitFor_[3] = {-1, -1, -1};
    mutable bool fitStyle_[2] = {false, false};
    mutable float fitted_ = 0;
};

// "MiddleCenter", "upperLeft" ... or the integer 0..8.
template <>
struct FieldCodec<TextAnchor> {
    static bool read(const Json& j, LoadContext& c, TextAnchor& out);
};

}  // namespace fr
