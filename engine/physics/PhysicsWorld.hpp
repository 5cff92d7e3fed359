#pragma once
// The 2-D physics module: one Box2D world, the bodies and fixtures of every
// live Rigidbody2D and Collider2D, transform sync around each 0.02 s step and
// contact dispatch after it.
//
// Frame of reference: a body sits at its object's world position and
// rotation; fixtures are the collider's local shape (local units of its
// object, offset included) mapped into the body's frame, so object scale
// (lossy scale) and child offsets are part of the shape. With canvases
// scaled 0.01, a 100 x 100 box in canvas units is 1 x 1 world unit.
//
// Box2D rules kept as they are: only pairs with at least one dynamic body
// touch (kinematic/static pairs, triggers included, never report), and
// contacts are reported per collider pair (an object with two colliders that
// both touch another object hears about each pair once).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Module.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace fr {

class Collider2D;
class Rigidbody2D;
class ContactQueue;

namespace physics_detail {

struct Pose {
    Vec3 pos;       // world; z is carried through write-backs
    float rot = 0;  // degrees
    bool operator==(const Pose&) const = default;
};

// What a Rigidbody2D had applied to its body, to notice direct field writes.
struct BodySettings {
    int bodyType = -1;
    int constraints = -1;
    float gravityScale = 1, linearDrag = 0, angularDrag = 0;
    bool simulated = true;
    bool operator==(const BodySettings&) const = default;
};

struct RigidRec {
    Rigidbody2D* rb = nullptr;
    std::weak_ptr<char> life;
    std::uint32_t id = 0;
    bool live = false;  // OnEnable delivered and not disabled since
    b2Body* body = nullptr;
    Pose synced;  // transform pose after the last sync
    BodySettings applied;
    // Set by MovePosition / MoveRotation for the next step.
    bool moving = false, turning = false;
    Vec2 moveTarget;
    float turnTarget = 0;
    b2Vec2 velBeforeMove{0, 0};
    float angVelBeforeMove = 0;
    b2Vec2 frozenPos{0, 0};  // position before the step, for frozen axes
};

// The shape inputs of a collider, to notice changes that need new fixtures.
struct ShapeKey {
    int kind = 0;
    Vec2 size, offset;
    float radius = 0;
    int direction = 0;
    bool operator==(const ShapeKey&) const = default;
};

struct ColliderRec {
    Collider2D* c = nullptr;
    std::weak_ptr<char> life;
    std::uint32_t id = 0;  // creation order: stable query and dispatch order
    bool live = false;
    RigidRec* rigid = nullptr;  // the body it is attached to, or null: own static body
    b2Body* staticBody = nullptr;
    std::vector<b2Fixture*> fixtures;
    bool built = false;  // fixtures reflect the current inputs
    Affine rel;          // collider local -> body frame used for the fixtures
    ShapeKey key;
    bool trigger = false;
    float friction = 0, bounciness = 0, density = 0;
    Pose synced;  // static body only
    bool sizeErrorLogged = false;
};

}  // namespace physics_detail

class PhysicsWorld : public Module {
public:
    // The module, created and added to the World on first use; the engine's
    // owner holds it until shutdown (a test's reset keeps it: the world's
    // reset empties it).
    static PhysicsWorld& get();
    static constexpr bool kKeptOnReset = true;

    b2World& world() { return *world_; }
    ContactQueue& contactQueue() { return *contacts_; }
    Vec2 gravity() const;
    void setGravity(Vec2 g);

    // Brings bodies and fixtures up to date with the scene, transforms
    // included (before every step and every query).
    void prepare();
    // Only creates and removes bodies and fixtures that changed (cheap).
    void ensureBodies() {
        if (dirty_) reconcile();
    }

    // Used by the components.
    void applySettings(physics_detail::RigidRec& r);
    // Every live collider in creation order (queries).
    const std::vector<std::unique_ptr<physics_detail::ColliderRec>>& colliders() const { return colliders_; }

    // Module hooks
    void beginFrame() override;
    void fixedStep(float dt) override;
    void componentAdded(Component* c) override;
    void componentRemoved(Component* c) override;
    void activeChanged(Component* c, bool active) override;

    // Bodies and fixtures in the simulation (after bringing them up to date).
    std::size_t bodyCount();
    std::size_t fixtureCount();

private:
    friend class Engine;
    PhysicsWorld();
    ~PhysicsWorld() override;

    void purgeExpired();
    void reconcile();
    void syncTransforms();
    void beforeStep(float dt);
    void afterStep();

    void createBody(physics_detail::RigidRec& r);
    void destroyBody(physics_detail::RigidRec& r);
    void dropFixtures(physics_detail::ColliderRec& c);
    void buildFixtures(physics_detail::ColliderRec& c);
    void removeCollider(std::size_t index);
    void removeRigid(std::size_t index);

    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactQueue> contacts_;
    std::vector<std::unique_ptr<physics_detail::RigidRec>> rigids_;
    std::vector<std::unique_ptr<physics_detail::ColliderRec>> colliders_;
    std::uint32_t nextId_ = 1;
    bool dirty_ = false;
};

}  // namespace fr
