#pragma once
// Queries against the 2-D colliders of the scene (world units). Triggers are
// included; colliders that are switched off or on inactive objects are not.
#include <limits>
#include <vector>

#include "engine/core/Math.hpp"

namespace fr {

class Collider2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
};

namespace Physics2D {

// Every collider the point lies on, each once, in creation order.
std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint);
// The first of those, or null.
Collider2D* OverlapPoint(Vec2 worldPoint);
// The nearest collider along the ray. A ray that starts inside a collider
// hits it at distance 0; a zero distance is a point query at `origin`.
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = std::numeric_limits<float>::infinity());

Vec2 gravity();
void setGravity(Vec2 g);

}  // namespace Physics2D
}  // namespace fr
