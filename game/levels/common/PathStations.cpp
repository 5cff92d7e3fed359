/*
 * Cuts a polyline into stretches at its bends and lays evenly spaced points along each one.
 * `pathStations` first drops repeated points, then walks the vertices adding up the turning; each
 * cut closes a stretch, whose points go through one filter that refuses close neighbours. The last
 * vertex closes the final stretch and is offered to that filter at the end.
 */
#include "game/levels/common/PathStations.hpp"

#include <cmath>

namespace game {

namespace {

// The path without repeated points, so every segment has a direction.
std::vector<fr::Vec2> distinct(const std::vector<fr::Vec2>& points) {
    std::vector<fr::Vec2> out;
    for (fr::Vec2 p : points)
        if (out.empty() || fr::Vec2::distance(out.back(), p) > 1e-3f) out.push_back(p);
    return out;
}

// Degrees the path turns by at vertex i.
float turnAt(const std::vector<fr::Vec2>& p, size_t i) {
    fr::Vec2 a = (p[i] - p[i - 1]).normalized(), b = (p[i + 1] - p[i]).normalized();
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
    // hence the clamp.
    return std::acos(std::clamp(fr::Vec2::dot(a, b), -1.0f, 1.0f)) * fr::kRad2Deg;
}

}  // namespace

float polylineLength(const std::vector<fr::Vec2>& points) {
    float len = 0;
    for (size_t i = 1; i < points.size(); ++i) len += fr::Vec2::distance(points[i - 1], points[i]);
    return len;
}

std::vector<fr::Vec2> pathStations(const std::vector<fr::Vec2>& points, float spacing, float cornerDegrees, float minGap,
                                   Bends bends) {
    std::vector<fr::Vec2> p = distinct(points);
    std::vector<fr::Vec2> out;
    auto place = [&](fr::Vec2 q) {
        for (fr::Vec2 o : out)
            if (fr::Vec2::distance(o, q) < minGap) return;
        out.push_back(q);
    };
    if (p.empty()) return out;
    size_t from = 0;
    float turned = 0;
    for (size_t i = 1; i < p.size(); ++i) {
        if (i + 1 < p.size()) {
            // With Curves the turning adds up across vertices: at 60 degrees, three turns of 20
            // cut at the third. With Corners each vertex counts alone, so the same path has no
            // cut.
            turned = (bends == Bends::Curves ? turned : 0) + turnAt(p, i);
            if (turned < cornerDegrees - 0.01f) continue;  // float sums of equal turns fall just short
        }
        turned = 0;
        // One stretch from vertex `from` to vertex `i`, cut into about equal gaps.
        std::vector<fr::Vec2> run(p.begin() + long(from), p.begin() + long(i) + 1);
        float len = polylineLength(run);
        // A stretch of 400 with spacing 150 gives 2.67, rounded to 3 gaps of about 133. A stretch
        // shorter than half the spacing still gets one gap.
        int gaps = std::max(1, int(std::lround(len / std::max(spacing, 1e-3f))));
        size_t seg = 0;
        float segStart = 0;
        // The end of the stretch is not placed here: it is the k = 0 point of the next stretch, or
        // `p.back()` after the loop.
        for (int k = 0; k < gaps; ++k) {
            float s = len * float(k) / float(gaps);
            while (seg + 2 < run.size() && segStart + fr::Vec2::distance(run[seg], run[seg + 1]) < s) {
                segStart += fr::Vec2::distance(run[seg], run[seg + 1]);
                ++seg;
            }
            float segLen = fr::Vec2::distance(run[seg], run[seg + 1]);
            place(fr::lerp(run[seg], run[seg + 1], segLen > 0 ? fr::clamp01((s - segStart) / segLen) : 0.0f));
        }
        from = i;
    }
    place(p.back());
    return out;
}

}  // namespace game
