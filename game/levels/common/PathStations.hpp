#pragma once
// Points placed along a polyline: both ends, its bends, and evenly spaced
// points on each stretch between them. The must-pass markers and the
// hint dots of a drawn stroke stand on such points.
#include <vector>

#include "engine/core/Math.hpp"

namespace game {

// Length of the polyline through `points`.
float polylineLength(const std::vector<fr::Vec2>& points);

// Where a path is cut into stretches: only at sharp corners (a vertex that
// turns by the angle or more), or also along curves, wherever the path has
// turned by the angle since the last cut.
enum class Bends { Corners, Curves };

// The points along `points`, in path order: the first point, every cut of
// `bends` for `cornerDegrees`, the last point, and between each two of those
// as many evenly spaced points as make gaps of about `spacing` (never more
// than `spacing` * 1.5). A point closer than `minGap` to one already placed
// is left out, so a closed path (last point on the first) does not get its
// start twice.
std::vector<fr::Vec2> pathStations(const std::vector<fr::Vec2>& points, float spacing, float cornerDegrees, float minGap,
                                   Bends bends = Bends::Curves);

}  // namespace game
