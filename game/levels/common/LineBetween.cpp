/*
 * Registers the component with a check of its setup, and lays the line's points anew from the
 * current places of both ends in each late update.
 */
#include "game/levels/common/LineBetween.hpp"

#include <algorithm>
#include <vector>

#include "engine/data/Registry.hpp"
#include "engine/render/LineRenderer.hpp"

namespace game {

FR_REGISTER(LineBetween) {
    t.required("from", &LineBetween::from)
        .required("to", &LineBetween::to)
        .field("sag", &LineBetween::sag)
        .field("points", &LineBetween::points)
        .check([](const LineBetween& l) -> std::optional<fr::Problem> {
            if (!l.gameObject()->GetComponent<fr::LineRenderer>())
                return fr::Problem{"components", "a line between two objects needs a LineRenderer on its object"};
            if (l.points < 2 || l.points > 64) return fr::Problem{"points", "expected 2 to 64 points"};
            return std::nullopt;
        });
}

void LineBetween::LateUpdate() {
    auto* line = gameObject()->GetComponent<fr::LineRenderer>();
    if (!line || !from || !to) return;
    line->useWorldSpace = true;
    fr::Vec3 a = from->position(), b = to->position();
    // A parabola below the chord: world units are canvas units / 100.
    float drop = sag / 100.0f;
    // Repeats the registered limits for a value changed later; with n at least 2, the division by
    // n - 1 below is never by zero.
    int n = std::clamp(points, 2, 64);
    std::vector<fr::Vec3> out(n);
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(n - 1);
        // 4 * t * (1 - t) is 0 at both ends and 1 at t = 0.5, so a sag of 50 lowers the middle by
        // 0.5 world units. All points take the z of from.
        out[i] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t - 4 * drop * t * (1 - t), a.z};
    }
    line->SetPositions(out);
}

}  // namespace game
