#pragma once
// The stroke a drawing level asks for, as its author describes it: one or
// more paths with a width, and a few round or boxed areas. When the level is
// built it makes, under its own object,
//   Area/    the colliders where drawn points count as inside: a capsule
//            along every segment of every path (round at the joints and
//            ends) and one circle or box per area;
//   Markers/ the must-pass markers (tag "LevelHint", a circle collider) at
//            both ends of every path, at its corners, every `cornerAngle`
//            degrees along its curves, evenly every `markerSpacing` between
//            them, and at the centre of every area;
//   Dots/    the hint dots (tag "HintDot", the hint dot picture, hidden until
//            a hint is used) at both ends, at sharp corners and evenly every
//            `dotSpacing` between them, so that the dotted line looks even;
// and appends the markers and dots to the level's `listLevelHint` and
// `listHintDot`, in path order, after any the level file lists itself.
//
// Points are in this object's local canvas units (x right, y up, origin at
// its pivot). Placed like a level's 640 x 760 picture at its centre, a point
// (sx, sy) of the picture's SVG is (sx - 320, 380 - sy).
//
// Everything is made in Awake, so the lists are full before any level
// script's Start reads them; each instance of the level (the snapshot copy
// too) builds its own.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace fr {
class Collider2D;
}

namespace game {

class Level;

// A round (`radius`) or boxed (`size`) place where the stroke may lie; with
// `pass` set, its centre carries a must-pass marker and a hint dot.
struct StrokeArea {
    fr::Vec2 at;
    float radius = 0;
    fr::Vec2 size;
    bool pass = true;
};

class StrokePath : public fr::Component {
public:
    std::vector<fr::Vec2> points;              // the path; empty when only `paths` or `areas` are given
    std::vector<std::vector<fr::Vec2>> paths;  // further paths, for strokes that are not one line
    std::vector<StrokeArea> areas;
    float width = 70;           // full width of the band around each path
    float markerSpacing = 150;  // between must-pass markers along a path
    float markerRadius = 30;    // at most half the width, so markers never widen the band
    float dotSpacing = 70;      // between hint dots along a path
    float dotSize = 44;         // a dot's picture (its collider never wider than the band)
    float cornerAngle = 60;     // a path bends where it has turned this many degrees since the last bend

    void Awake() override;

private:
    void checkValues();
    void buildPath(const std::vector<fr::Vec2>& path, const std::string& field, Level* level);
    void buildArea(const StrokeArea& a, Level* level);
    void addMarker(fr::Vec2 at, float radius, Level* level);
    void addDot(fr::Vec2 at, float radius, Level* level);
    std::string where() const;

    fr::GameObject* areaParent_ = nullptr;
    fr::GameObject* markerParent_ = nullptr;
    fr::GameObject* dotParent_ = nullptr;
    std::vector<fr::Collider2D*> area_;
    int segments_ = 0, markers_ = 0, dots_ = 0, shapes_ = 0;
};

}  // namespace game
