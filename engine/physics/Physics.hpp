#pragma once
// 3-D ray casts against the BoxCollider components of the active scene.
#include <limits>

#include "engine/core/Math.hpp"

namespace fr {

class BoxCollider;

struct Ray3 {
    Vec3 origin;
    Vec3 direction;  // need not be normalised
    Vec3 GetPoint(float distance) const;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;  // along the normalised direction
};

namespace Physics {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The nearest enabled box on an active object that the ray meets within
// `maxDistance`; a ray starting inside a box hits it at distance 0.
bool Raycast(const Ray3& ray, RaycastHit& hit, float maxDistance = kInfinity);
bool Raycast(const Ray3& ray, float maxDistance, RaycastHit& hit);

}  // namespace Physics
}  // namespace fr
