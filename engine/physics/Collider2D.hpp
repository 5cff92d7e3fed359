#pragma once
// 2-D colliders. Sizes and offsets are in the local units of the collider's
// object and scale with its lossy scale (a 100 x 100 box under a canvas
// scaled 0.01 is 1 x 1 world unit). A collider belongs to the nearest
// Rigidbody2D on its object or an ancestor; without one it is static.
// Disabling a collider, or deactivating or destroying its object, removes
// it from the simulation; a size of zero or less is logged and skipped.
// Which body a collider belongs to is settled when a physics component is
// added, removed, enabled or disabled; re-parenting alone does not move it.
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Component.hpp"

namespace fr {

class Rigidbody2D;
namespace physics_detail {
struct ColliderRec;
}

// One Box2D shape of a collider (a capsule makes three).
struct ShapeOut {
    bool isCircle = false;
    b2CircleShape circle;
    b2PolygonShape polygon;
    const b2Shape& shape() const { return isCircle ? static_cast<const b2Shape&>(circle) : polygon; }
};

class Collider2D : public Component {
public:
    enum Kind { Box = 1, Circle = 2, Capsule = 3 };

    explicit Collider2D(Kind kind);

    bool isTrigger = false;
    Vec2 offset;
    float friction = 0.4f;
    float bounciness = 0;
    float density = 1;

    Kind kind() const { return kind_; }
    // The body it moves with (null when static or not in the simulation).
    Rigidbody2D* attachedRigidbody() const;
    // Whether the point (world units) lies on this collider.
    bool OverlapPoint(Vec2 worldPoint) const;
    // False for a zero or negative size.
    virtual bool validSize() const = 0;
    // Appends the Box2D shapes in the body frame `rel` maps local points to.
    // Returns false when the shape is degenerate there (a scale of zero).
    virtual bool makeShapes(const Affine& rel, std::vector<ShapeOut>& out) const = 0;

private:
    friend class PhysicsWorld;
    Kind kind_;
    physics_detail::ColliderRec* rec_ = nullptr;  // owned by the physics module
};

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() : Collider2D(Box) {}
    Vec2 size{1, 1};
    bool validSize() const override { return size.x > 0 && size.y > 0; }
    bool makeShapes(const Affine& rel, std::vector<ShapeOut>& out) const override;
};

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : Collider2D(Circle) {}
    float radius = 0.5f;
    bool validSize() const override { return radius > 0; }
    bool makeShapes(const Affine& rel, std::vector<ShapeOut>& out) const override;
};

class CapsuleCollider2D : public Collider2D {
public:
    enum Direction { Vertical = 0, Horizontal = 1 };
    CapsuleCollider2D() : Collider2D(Capsule) {}
    Vec2 size{0.5f, 1};
    int direction = Vertical;
    bool validSize() const override { return size.x > 0 && size.y > 0; }
    bool makeShapes(const Affine& rel, std::vector<ShapeOut>& out) const override;
};

}  // namespace fr
