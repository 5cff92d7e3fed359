#pragma once
// Shrinking a text to fit its box: the largest font size, at most the one
// asked and at least kMinShare of it, at which the text (wrapped at spaces
// to the box's width, or on its own lines when it does not wrap) fits the
// box in both directions. Sizes and boxes are in the same units (canvas
// units); the text is measured once at a fixed pixel size, so the answer
// does not depend on the screen and costs no font per size.
#include <string>

namespace fr::textfit {

inline constexpr float kMinShare = 0.4f;

float fittedSize(const std::string& text, bool bold, float fontSize, float boxWidth, float boxHeight, bool wrap);

// The wrapped lines' widest width and the number of lines at `fontSize`
// (same units), as the fit sees them.
struct Extent {
    float width = 0, height = 0;
    int lines = 0;
};
Extent measure(const std::string& text, bool bold, float fontSize, float boxWidth, bool wrap);

}  // namespace fr::textfit
