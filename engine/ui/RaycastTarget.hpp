#pragma once
// A UI graphic that the event system can hit: images, texts and anything else
// drawn on a canvas implement it next to Component. The topmost hit in draw
// order (hierarchy order) receives the pointer.
#include "engine/core/Math.hpp"

namespace fr {

class RaycastTarget {
public:
    virtual ~RaycastTarget() = default;
    // Whether this graphic takes rays at all (its "raycast target" switch).
    virtual bool acceptsRays() const = 0;
    // Whether the world point lies on the graphic (its rectangle by default).
    virtual bool hitTest(Vec2 worldPoint) const = 0;
};

}  // namespace fr
