/*
 * Casts rays against the 3-D box colliders of the live scene and reports the nearest hit. Raycast
 * normalises the direction, gathers the enabled boxes by walking down from the world's roots, and
 * tests each in its own local frame. The best distance so far becomes the limit for the next box,
 * so later boxes can only win by being nearer. On a miss `hit` is left untouched.
 */
#include "engine/physics/Physics.hpp"

#include <cmath>

#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider.hpp"

namespace fr {

Vec3 Ray3::GetPoint(float distance) const {
    float len = direction.length();
    // Dividing by the length makes `distance` world units: direction (0, 0, 2) and distance 3 give
    // a point 3 away, not 6.
    return len > 0 ? origin + direction * (distance / len) : origin;
}

namespace Physics {

namespace {

// Slab test in the box's local frame. `t` runs along the world direction
// (normalised), which the local map keeps because it is affine.
bool hitBox(const BoxCollider& box, Vec3 o, Vec3 d, float maxT, float& tHit, Vec3& normal) {
    const Transform& t = box.transform();
    Affine m = t.localToWorld();
    float sz = t.lossyScale().z;
    // A box flattened in z has no local z to map to, and the divisions below would fail.
    if (sz == 0) return false;
    Affine inv = m.inverse();
    Vec2 lo2 = inv.apply(o).xy();
    Vec2 ld2 = inv.applyVector(d.xy());
    Vec3 lo{lo2.x, lo2.y, (o.z - m.tz) / sz};
    Vec3 ld{ld2.x, ld2.y, d.z / sz};
    Vec3 half = box.size * 0.5f;
    // Absolute halves keep min below max even when a size is negative.
    Vec3 mn = box.center - Vec3{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    Vec3 mx = box.center + Vec3{std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    // Starting at 0 ignores faces behind the origin. A ray that starts inside the box hits at 0
    // with axis still -1, so its normal is zero.
    float t0 = 0, t1 = maxT;
    int axis = -1;
    float sign = 0;
    const float o3[3] = {lo.x, lo.y, lo.z}, d3[3] = {ld.x, ld.y, ld.z};
    const float mn3[3] = {mn.x, mn.y, mn.z}, mx3[3] = {mx.x, mx.y, mx.z};
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: the ray is between them for its whole length or misses.
        if (std::fabs(d3[i]) < 1e-12f) {
            if (o3[i] < mn3[i] || o3[i] > mx3[i]) return false;
            continue;
        }
        float inv_d = 1.0f / d3[i];
        float ta = (mn3[i] - o3[i]) * inv_d, tb = (mx3[i] - o3[i]) * inv_d;
        float s = -1;  // entering through the min face
        if (ta > tb) {
            std::swap(ta, tb);
            s = 1;
        }
        // The last slab entered is the face that is hit. For a unit box at the origin and a ray
        // from z = -5 along +z, z gives ta 4.5 and tb 5.5, so t is 4.5 and the normal (0, 0, -1).
        if (ta > t0) {
            t0 = ta;
            axis = i;
            sign = s;
        }
        if (tb < t1) t1 = tb;
        if (t0 > t1) return false;
    }
    tHit = t0;
    // Local face normal to world: the inverse transpose of the linear part.
    Vec3 ln{axis == 0 ? sign : 0, axis == 1 ? sign : 0, axis == 2 ? sign : 0};
    Vec3 wn{inv.a * ln.x + inv.b * ln.y, inv.c * ln.x + inv.d * ln.y, ln.z / sz};
    float len = wn.length();
    normal = len > 0 ? wn / len : Vec3{};
    return true;
}

void collect(const GameObject& g, std::vector<BoxCollider*>& out) {
    // Returning here also skips the children of an inactive or dying object.
    if (!g.activeInHierarchy() || g.destroying()) return;
    for (auto& c : g.components())
        if (auto* b = dynamic_cast<BoxCollider*>(c.get()); b && b->enabled() && !b->destroying()) out.push_back(b);
    for (auto& ch : g.children()) collect(*ch, out);
}

}  // namespace

bool Raycast(const Ray3& ray, RaycastHit& hit, float maxDistance) {
    float len = ray.direction.length();
    if (len == 0) return false;
    Vec3 d = ray.direction / len;
    std::vector<BoxCollider*> boxes;
    for (auto& r : World::get().roots()) collect(*r, boxes);
    bool found = false;
    float best = maxDistance;
    for (BoxCollider* b : boxes) {
        float t;
        Vec3 n;
        if (!hitBox(*b, ray.origin, d, best, t, n)) continue;
        // On a tie the box collected first is kept.
        if (found && t >= best) continue;
        found = true;
        best = t;
        hit.collider = b;
        hit.distance = t;
        hit.point = ray.origin + d * t;
        hit.normal = n;
    }
    return found;
}

bool Raycast(const Ray3& ray, float maxDistance, RaycastHit& hit) { return Raycast(ray, hit, maxDistance); }

}  // namespace Physics
}  // namespace fr
