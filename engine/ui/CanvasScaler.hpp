#pragma once
// Sizes its canvas against the screen. With "scale with screen size" the
// canvas keeps the reference resolution along the matched axis: the scale
// factor is 2^lerp(log2(sw/rw), log2(sh/rh), match), and the canvas is the
// screen divided by it (match 0 = keep the width, 1 = keep the height).
#include "engine/core/Component.hpp"

namespace fr {

class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;  // constant pixel size mode

    // Canvas pixels per canvas unit for a screen of this size.
    float ScaleFactorFor(Vec2 screen) const;
    // Canvas size in canvas units for a screen of this size.
    Vec2 CanvasSizeFor(Vec2 screen) const;

    static float MatchScale(Vec2 screen, Vec2 reference, float match);
};

}  // namespace fr
