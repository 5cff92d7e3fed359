/*
 * Turns a screen size in pixels into canvas pixels per unit, falling back to 1 when a size or the
 * constant factor is not positive, since callers divide by the result.
 */
#include "engine/ui/CanvasScaler.hpp"

#include <cmath>

#include "engine/data/Registry.hpp"

namespace fr {

FR_REGISTER(CanvasScaler) {
    t.field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .field("referenceResolution", &CanvasScaler::referenceResolution)
        .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .field("scaleFactor", &CanvasScaler::scaleFactor);
}

float CanvasScaler::MatchScale(Vec2 screen, Vec2 ref, float match) {
    if (screen.x <= 0 || screen.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1;
    // Averaging in log space: doubling one axis and halving the other cancel out.
    float logW = std::log2(screen.x / ref.x), logH = std::log2(screen.y / ref.y);
    // A 1440 x 1280 screen against 720 x 1280 has logs 1 and 0: match 0 gives 2, match 1 gives 1,
    // and 0.5 gives about 1.41.
    return std::exp2(lerp(logW, logH, clamp01(match)));
}

float CanvasScaler::ScaleFactorFor(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    return MatchScale(screen, referenceResolution, matchWidthOrHeight);
}

Vec2 CanvasScaler::CanvasSizeFor(Vec2 screen) const { return screen / ScaleFactorFor(screen); }

}  // namespace fr
