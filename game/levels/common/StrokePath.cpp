/*
 * Reads stroke areas from JSON and builds a drawing level's colliders, must-pass markers and hint
 * dots from paths and areas. `Awake` drives it: values are put in range first, then the three
 * parent objects are made, then each path and area adds its children under them. Markers and dots
 * also go onto the level's lists, in the order `points`, `paths`, `areas`, so build order is list
 * order. The counters for child names run on across paths and areas.
 */
#include "game/levels/common/StrokePath.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/data/Registry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/Level.hpp"
#include "game/levels/common/PathStations.hpp"

namespace fr {

// {"at": [x, y], "radius": r} or {"at": [x, y], "size": [w, h]}, with an optional "pass".
template <>
struct FieldCodec<game::StrokeArea> {
    static bool read(const Json& j, LoadContext& c, game::StrokeArea& out) {
        if (!j.is_object()) {
            c.fail("expected {\"at\": [x, y], \"radius\": r} or {\"at\": [x, y], \"size\": [w, h]}");
            return false;
        }
        // The key is added to the field name while its value is read, so an error names the exact
        // entry; the plain name comes back for the checks on the whole area.
        std::string field = c.field;
        for (auto& [k, v] : j.items()) {
            c.field = field + "." + k;
            bool ok = k == "at"       ? FieldCodec<Vec2>::read(v, c, out.at)
                      : k == "radius" ? FieldCodec<float>::read(v, c, out.radius)
                      : k == "size"   ? FieldCodec<Vec2>::read(v, c, out.size)
                      : k == "pass"   ? FieldCodec<bool>::read(v, c, out.pass)
                                      : (c.fail("unknown field"), false);
            if (!ok) return false;
        }
        c.field = field;
        if (!j.contains("at")) {
            c.fail("an area needs \"at\"");
            return false;
        }
        // Equal answers mean both keys or neither; exactly one has to be there, since `buildArea`
        // picks the shape by the radius.
        if (j.contains("radius") == j.contains("size")) {
            c.fail("an area needs either \"radius\" or \"size\"");
            return false;
        }
        // Written as "not greater than zero" so that NaN is turned down as well.
        if (j.contains("radius") ? !(out.radius > 0) : !(out.size.x > 0 && out.size.y > 0)) {
            c.fail("an area's radius or size must be positive");
            return false;
        }
        return true;
    }
};

}  // namespace fr

namespace game {

FR_REGISTER(StrokePath) {
    t.field("points", &StrokePath::points)
        .field("paths", &StrokePath::paths)
        .field("areas", &StrokePath::areas)
        .field("width", &StrokePath::width)
        .field("markerSpacing", &StrokePath::markerSpacing)
        .field("markerRadius", &StrokePath::markerRadius)
        .field("dotSpacing", &StrokePath::dotSpacing)
        .field("dotSize", &StrokePath::dotSize)
        .field("cornerAngle", &StrokePath::cornerAngle);
}

namespace {

constexpr const char* kDotSprite = "art/ui/hint_dot.svg";

fr::GameObject* makeChild(fr::GameObject* parent, const std::string& name, fr::Vec2 at, fr::Vec2 size) {
    fr::GameObject* go = fr::GameObject::Create(name, &parent->transform());
    go->transform().setSizeDelta(size);
    go->transform().setLocalPosition({at.x, at.y, 0});
    return go;
}

}  // namespace

std::string StrokePath::where() const {
    const Level* level = gameObject()->GetComponentInParent<Level>();
    if (!level) return gameObject()->path();
    std::string root = level->gameObject()->path();
    // Swaps the level's full path for its bare name. This relies on the object's path beginning
    // with the level's; on the level's own object the rest is empty and the name stands alone.
    return level->gameObject()->name + gameObject()->path().substr(root.size());
}

// A value an author got wrong is named, and the default stands in for it.
// Spacings have a floor so that a slip cannot make thousands of markers.
void StrokePath::checkValues() {
    // Made only to read the member initialisers, so the fallbacks cannot drift from the header.
    const StrokePath defaults;
    struct Value {
        const char* name;
        float* value;
        float fallback;
        float min;
        float max;
    };
    for (Value v :
         {Value{"width", &width, defaults.width, 1, 2000},
          Value{"markerSpacing", &markerSpacing, defaults.markerSpacing, 10, 1e6f},
          Value{"markerRadius", &markerRadius, defaults.markerRadius, 1, 2000},
          Value{"dotSpacing", &dotSpacing, defaults.dotSpacing, 10, 1e6f}, Value{"dotSize", &dotSize, defaults.dotSize, 1, 2000},
          Value{"cornerAngle", &cornerAngle, defaults.cornerAngle, 1, 180}}) {
        // Asking whether the value is inside the range also catches NaN, which fails both
        // comparisons. A `markerSpacing` of 5 is below 10 and becomes 150.
        if (*v.value >= v.min && *v.value <= v.max) continue;
        fr::log::err(where(), ": StrokePath.", v.name, ": ", *v.value, " is not from ", v.min, " to ", v.max, "; ", v.fallback,
                     " is used");
        *v.value = v.fallback;
    }
}

void StrokePath::Awake() {
    Level* level = gameObject()->GetComponentInParent<Level>();
    if (!level) {
        fr::log::err(where(), ": StrokePath needs a Level on its object or above it");
        return;
    }
    // Has to come before any building, as the builders use width, spacings and sizes unchecked.
    checkValues();
    areaParent_ = makeChild(gameObject(), "Area", {}, transform().rect().sizeDelta);
    markerParent_ = makeChild(gameObject(), "Markers", {}, transform().rect().sizeDelta);
    dotParent_ = makeChild(gameObject(), "Dots", {}, transform().rect().sizeDelta);
    if (!points.empty()) buildPath(points, "points", level);
    for (size_t i = 0; i < paths.size(); ++i) buildPath(paths[i], "paths[" + std::to_string(i) + "]", level);
    for (auto& a : areas) buildArea(a, level);
    // A path that was refused adds no collider, so this can follow an error already logged for
    // that path.
    if (area_.empty()) fr::log::err(where(), ": StrokePath has nothing to draw on: give it points, paths or areas");
    // Nothing judges by it, but it names the drawing area as every drawing level does.
    if (!level->drawBoxCollider && !area_.empty()) level->drawBoxCollider = area_.front();
}

void StrokePath::buildPath(const std::vector<fr::Vec2>& path, const std::string& field, Level* level) {
    // Zero length covers an empty path, a single point and one point repeated.
    if (polylineLength(path) <= 0) {
        fr::log::err(where(), ": StrokePath.", field, ": a path needs at least two different points");
        return;
    }
    for (size_t i = 1; i < path.size(); ++i) {
        fr::Vec2 a = path[i - 1], b = path[i], d = b - a;
        float len = d.length();
        if (len <= 1e-3f) continue;
        // A capsule as long as the segment plus its round ends, lying along it.
        fr::GameObject* go = makeChild(areaParent_, "S" + std::to_string(++segments_), (a + b) * 0.5f, {len + width, width});
        // The capsule is made lying along x and then turned to the segment: a segment straight up,
        // d = (0, 50), gives 90 degrees.
        go->transform().setLocalRotation(std::atan2(d.y, d.x) * fr::kRad2Deg);
        auto* capsule = go->AddComponent<fr::CapsuleCollider2D>();
        capsule->direction = fr::CapsuleCollider2D::Horizontal;
        // For a segment of 100 and width 70 the size is 170 by 70: the round ends have radius 35
        // and are centred on the two points, so neighbouring capsules overlap at the joint and
        // leave no notch.
        capsule->size = {len + width, width};
        area_.push_back(capsule);
    }
    // Width 70 keeps the default radius of 30; width 40 brings it down to 20. The same radius is
    // the smallest gap between two markers of one path.
    float radius = std::min(markerRadius, width * 0.5f);
    for (fr::Vec2 at : pathStations(path, markerSpacing, cornerAngle, radius)) addMarker(at, radius, level);
    // Only the collider shrinks with a narrow band: at width 30 its radius is 15, while the
    // picture stays `dotSize` wide.
    float dotRadius = std::min(dotSize, width) * 0.5f;
    for (fr::Vec2 at : pathStations(path, dotSpacing, cornerAngle, dotSize * 0.5f, Bends::Corners)) addDot(at, dotRadius, level);
}

void StrokePath::buildArea(const StrokeArea& a, Level* level) {
    bool round = a.radius > 0;
    fr::Vec2 extent = round ? fr::Vec2{a.radius * 2, a.radius * 2} : a.size;
    fr::GameObject* go = makeChild(areaParent_, "A" + std::to_string(++shapes_), a.at, extent);
    if (round) {
        auto* circle = go->AddComponent<fr::CircleCollider2D>();
        circle->radius = a.radius;
        area_.push_back(circle);
    } else {
        auto* box = go->AddComponent<fr::BoxCollider2D>();
        box->size = a.size;
        area_.push_back(box);
    }
    if (!a.pass) return;
    // The shorter side limits both radii, so neither circle reaches outside the area: a box of 100
    // by 40 gives 20, and the default marker radius of 30 becomes 20.
    float half = std::min(extent.x, extent.y) * 0.5f;
    addMarker(a.at, std::min(markerRadius, half), level);
    addDot(a.at, std::min(dotSize * 0.5f, half), level);
}

void StrokePath::addMarker(fr::Vec2 at, float radius, Level* level) {
    fr::GameObject* go = makeChild(markerParent_, "H" + std::to_string(++markers_), at, {radius * 2, radius * 2});
    go->tag = "LevelHint";
    // The component is put on the list here, so whoever reads `listLevelHint` must do so after
    // this Awake.
    level->listLevelHint.push_back(go->AddComponent<LevelHint>());
    go->AddComponent<fr::CircleCollider2D>()->radius = radius;
}

void StrokePath::addDot(fr::Vec2 at, float radius, Level* level) {
    fr::GameObject* go = makeChild(dotParent_, "D" + std::to_string(++dots_), at, {dotSize, dotSize});
    go->tag = "HintDot";
    go->SetActive(false);  // shown by the hint
    level->listHintDot.push_back(go->AddComponent<HintDot>());
    go->AddComponent<fr::Image>()->setSprite(kDotSprite);
    go->AddComponent<fr::CircleCollider2D>()->radius = radius;
}

}  // namespace game
