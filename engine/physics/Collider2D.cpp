/*
 * Turns 2-D colliders into Box2D shapes and answers queries about their bodies and fixtures. Each
 * makeShapes maps the local size and offset through `rel` into the body frame, then hands them to
 * shared helpers that refuse anything thinner than kMinHalf; when it returns false, nothing has
 * been appended. The queries call into PhysicsWorld first and only then read rec_, which may be
 * null.
 */
#include "engine/physics/Collider2D.hpp"

#include <cmath>

#include "engine/data/Registry.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace fr {

FR_REGISTER(Collider2D) {
    t.field("isTrigger", &Collider2D::isTrigger)
        .field("offset", &Collider2D::offset)
        .field("friction", &Collider2D::friction)
        .field("bounciness", &Collider2D::bounciness)
        .field("density", &Collider2D::density);
}
FR_REGISTER(BoxCollider2D) {
    t.base<Collider2D>();
    t.field("size", &BoxCollider2D::size);
}
FR_REGISTER(CircleCollider2D) {
    t.base<Collider2D>();
    t.field("radius", &CircleCollider2D::radius);
}
FR_REGISTER(CapsuleCollider2D) {
    t.base<Collider2D>();
    t.field("size", &CapsuleCollider2D::size).field("direction", &CapsuleCollider2D::direction);
}

namespace {

// Below this half extent (world units) a shape is degenerate: Box2D would weld its corners.
constexpr float kMinHalf = 0.005f;

b2Vec2 b2v(Vec2 v) { return {v.x, v.y}; }

bool addBox(Vec2 center, Vec2 halfU, Vec2 halfV, std::vector<ShapeOut>& out) {
    float lu = halfU.length(), lv = halfV.length();
    if (lu < kMinHalf || lv < kMinHalf) return false;
    ShapeOut s;
    // The dot product is compared with the product of the lengths, so the test depends on the
    // angle alone and works alike for tiny and huge boxes.
    if (std::fabs(Vec2::dot(halfU, halfV)) <= 1e-4f * lu * lv) {
        s.polygon.SetAsBox(lu, lv, b2v(center), std::atan2(halfU.y, halfU.x));
    } else {  // skewed by a non-uniform parent scale: a general quad
        b2Vec2 pts[4] = {b2v(center - halfU - halfV), b2v(center + halfU - halfV), b2v(center + halfU + halfV),
                         b2v(center - halfU + halfV)};
        // Set builds the convex hull itself, so a mirroring scale that reverses the corner order
        // does no harm.
        s.polygon.Set(pts, 4);
    }
    out.push_back(s);
    return true;
}

bool addCircle(Vec2 center, float radius, std::vector<ShapeOut>& out) {
    if (radius < kMinHalf) return false;
    ShapeOut s;
    s.isCircle = true;
    s.circle.m_p = b2v(center);
    s.circle.m_radius = radius;
    out.push_back(s);
    return true;
}

Vec2 at(const Affine& m, Vec2 p) { return m.apply(Vec3(p)).xy(); }

}  // namespace

Collider2D::Collider2D(Kind kind) : kind_(kind) { PhysicsWorld::get(); }

Rigidbody2D* Collider2D::attachedRigidbody() const {
    PhysicsWorld::get().ensureBodies();
    return rec_ && rec_->rigid ? rec_->rigid->rb : nullptr;
}

bool Collider2D::OverlapPoint(Vec2 p) const {
    auto& pw = PhysicsWorld::get();
    pw.prepare();
    if (!rec_) return false;
    // A capsule has several fixtures, and a point in one of them is enough.
    for (b2Fixture* f : rec_->fixtures)
        if (f->TestPoint({p.x, p.y})) return true;
    return false;
}

bool BoxCollider2D::makeShapes(const Affine& rel, std::vector<ShapeOut>& out) const {
    return addBox(at(rel, offset), rel.applyVector({size.x * 0.5f, 0}), rel.applyVector({0, size.y * 0.5f}), out);
}

bool CircleCollider2D::makeShapes(const Affine& rel, std::vector<ShapeOut>& out) const {
    Vec2 s = rel.scale();
    // Box2D has no ellipse, so the larger axis scale wins: radius 0.5 under scales 2 and 3 becomes
    // 1.5.
    return addCircle(at(rel, offset), radius * std::max(std::fabs(s.x), std::fabs(s.y)), out);
}

bool CapsuleCollider2D::makeShapes(const Affine& rel, std::vector<ShapeOut>& out) const {
    // Along the capsule's axis: `length`; across it: the diameter.
    Vec2 axisLocal = direction == Horizontal ? Vec2{1, 0} : Vec2{0, 1};
    Vec2 crossLocal = direction == Horizontal ? Vec2{0, 1} : Vec2{1, 0};
    float length = direction == Horizontal ? size.x : size.y;
    float width = direction == Horizontal ? size.y : size.x;
    Vec2 axis = rel.applyVector(axisLocal), cross = rel.applyVector(crossLocal);
    float axisScale = axis.length(), crossScale = cross.length();
    float radius = width * 0.5f * crossScale;
    // Size 0.5 x 1, vertical and unscaled, gives radius 0.25 and half 0.25: the caps' centres sit
    // 0.25 from the middle and the total length stays 1. The clamp covers a capsule wider than it
    // is long.
    float half = std::max(0.0f, length * 0.5f * axisScale - radius);  // half of the straight part
    Vec2 c = at(rel, offset);
    // With no straight part left, one circle stands in. The smaller half extent keeps it inside
    // the given size: length 1 and width 2 give radius 0.5, not 1.
    if (half < kMinHalf) return addCircle(c, std::min(radius, length * 0.5f * axisScale), out);
    Vec2 dir = axis.normalized(), side = cross.normalized();
    // The box goes first because it rejects a too thin radius before any cap is added.
    if (!addBox(c, side * radius, dir * half, out)) return false;
    addCircle(c + dir * half, radius, out);
    addCircle(c - dir * half, radius, out);
    return true;
}

}  // namespace fr
