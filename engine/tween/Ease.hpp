#pragma once
// Easing curves. OutQuad is the default of every tween.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace fr {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    Custom
};

float evaluateEase(Ease e, float t);
// "OutQuad" -> Ease::OutQuad; false for an unknown name.
bool easeFromName(const std::string& name, Ease& out);

// A custom curve through (time, value) keys, linear between keys.
struct EaseCurve {
    std::vector<std::pair<float, float>> keys;
    float operator()(float t) const;
};

}  // namespace fr
