/*
 * Turns linear progress from 0 to 1 into eased progress, by a fixed formula or by a table of keys.
 * The formulas start at 0 and end at 1, but the Back ones leave that range in between, so code
 * that applies the result has to cope with values outside it. Names are mapped to the same enum
 * through a lookup table.
 */
#include "engine/tween/Ease.hpp"

#include <cmath>
#include <map>

namespace fr {

namespace {
// Sets how far the Back curves swing out: InBack at t = 0.5 gives 0.25 * (1.35079 - 1.70158),
// about -0.088.
constexpr float kBack = 1.70158f;
constexpr float kPiF = 3.14159265358979f;

// Each piece shifts t to the centre of its own parabola. As 7.5625 is 2.75 squared, neighbouring
// pieces meet at 1: at t = 2 / 2.75 the second one gives 0.25 + 0.75.
float outBounce(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float evaluateEase(Ease e, float t) {
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : (t - 1) * (2 * t - 2) * (2 * t - 2) + 1;
        case Ease::InSine:
            return 1 - std::cos(t * kPiF / 2);
        case Ease::OutSine:
            return std::sin(t * kPiF / 2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPiF * t) - 1);
        case Ease::InBack:
            return t * t * ((kBack + 1) * t - kBack);
        case Ease::OutBack: {
            float u = t - 1;
            return u * u * ((kBack + 1) * u + kBack) + 1;
        }
        case Ease::InOutBack: {
            float s = kBack * 1.525f, u = t * 2;
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::OutBounce:
            return outBounce(t);
        // A custom tween without a curve function ends up here and runs linearly.
        case Ease::Custom:
            return t;
    }
    return t;
}

bool easeFromName(const std::string& name, Ease& out) {
    static const std::map<std::string, Ease> names = {
        {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},      {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},    {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},      {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},   {"InBack", Ease::InBack},      {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},   {"OutBounce", Ease::OutBounce}};
    auto it = names.find(name);
    // out stays as it was, so a caller can preset its fallback.
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

// Keys must be in ascending time order, since the first key at or after t closes the segment.
// Outside the keys the nearest end value holds. With keys (0, 0), (0.5, 1), (1, 0), t = 0.75 gives
// 1 - 0.25 / 0.5 = 0.5.
float EaseCurve::operator()(float t) const {
    if (keys.empty()) return t;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].first) {
            auto [t0, v0] = keys[i - 1];
            auto [t1, v1] = keys[i];
            float span = t1 - t0;
            return span <= 0 ? v1 : v0 + (v1 - v0) * (t - t0) / span;
        }
    }
    return keys.back().second;
}

}  // namespace fr
