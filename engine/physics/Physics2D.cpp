/*
 * Answers point and ray queries by asking the Box2D world which fixtures are met and mapping each
 * one back to its collider through the record stored in the fixture's user data. The point query
 * brings the world up to date with prepare() before it looks. Raycast makes no such call itself:
 * it relies on the point query it opens with.
 */
#include "engine/physics/Physics2D.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace fr::Physics2D {

namespace {
using physics_detail::ColliderRec;

// Box2D keeps a fixture's user data as an integer; it holds the record's address.
ColliderRec* recOf(b2Fixture* f) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<ColliderRec*>(f->GetUserData().pointer);
}

// Far enough for any level; Box2D needs a finite segment.
constexpr float kFar = 1.0e4f;

// QueryAABB reports fixtures whose bounding boxes overlap the query box, so TestPoint decides
// whether the point is really inside; returning true keeps the search going.
struct PointQuery : b2QueryCallback {
    b2Vec2 p;
    std::vector<ColliderRec*> hits;
    bool ReportFixture(b2Fixture* f) override {
        if (ColliderRec* r = recOf(f); r && f->TestPoint(p)) hits.push_back(r);
        return true;
    }
};

struct Closest : b2RayCastCallback {
    b2Fixture* fixture = nullptr;
    b2Vec2 point{0, 0}, normal{0, 0};
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        // -1 makes Box2D ignore this fixture and carry on with the ray unclipped.
        if (!recOf(f)) return -1;
        fixture = f;
        point = p;
        normal = n;
        fraction = frac;
        return frac;  // clip to the nearest so far
    }
};

std::vector<ColliderRec*> overlapping(Vec2 point) {
    auto& pw = PhysicsWorld::get();
    pw.prepare();
    PointQuery q;
    q.p = {point.x, point.y};
    b2AABB box;
    box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
    box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
    pw.world().QueryAABB(&q, box);
    // A capsule has three fixtures: report the collider once.
    std::sort(q.hits.begin(), q.hits.end(), [](auto* a, auto* b) { return a->id < b->id; });
    // unique() drops only neighbours, so it needs the sort by id: ids 4, 2, 4 become 2, 4, 4 and
    // then 2, 4.
    q.hits.erase(std::unique(q.hits.begin(), q.hits.end()), q.hits.end());
    return std::move(q.hits);
}
}  // namespace

std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint) {
    std::vector<Collider2D*> out;
    for (ColliderRec* r : overlapping(worldPoint)) out.push_back(r->c);
    return out;
}

Collider2D* OverlapPoint(Vec2 worldPoint) {
    auto hits = overlapping(worldPoint);
    return hits.empty() ? nullptr : hits.front()->c;
}

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance) {
    RaycastHit2D hit;
    // Box2D's ray cast does not report a shape that contains the start point, so that case is
    // settled first, with distance and fraction left at 0.
    if (Collider2D* inside = OverlapPoint(origin)) {
        hit.collider = inside;
        hit.point = origin;
        hit.normal = -direction.normalized();
        return hit;
    }
    Vec2 dir = direction.normalized();
    if (distance <= 0 || dir.sqrLength() == 0) return hit;
    float len = std::min(distance, kFar);
    Vec2 end = origin + dir * len;
    Closest cb;
    PhysicsWorld::get().world().RayCast(&cb, {origin.x, origin.y}, {end.x, end.y});
    if (!cb.fixture) return hit;
    hit.collider = recOf(cb.fixture)->c;
    hit.point = {cb.point.x, cb.point.y};
    hit.normal = {cb.normal.x, cb.normal.y};
    hit.fraction = cb.fraction;
    // The fraction is of the clipped segment: a ray of length 20 hit at 0.25 gives 5, and an
    // infinite one is measured against kFar.
    hit.distance = cb.fraction * len;
    return hit;
}

Vec2 gravity() { return PhysicsWorld::get().gravity(); }
void setGravity(Vec2 g) { PhysicsWorld::get().setGravity(g); }

}  // namespace fr::Physics2D
