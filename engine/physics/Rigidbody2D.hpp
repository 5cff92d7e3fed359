#pragma once
// A 2-D rigid body on its object: the colliders of the object and of its
// children (down to the next Rigidbody2D) move with it. Dynamic bodies fall
// with gravity and write their pose back to the transform after each step;
// kinematic bodies move only by velocity or MovePosition; static ones never.
//
// Fields may be written directly (data files, scripts): the change reaches
// the body before the next step. The setters apply at once.
#include "engine/core/Component.hpp"

namespace fr {

namespace physics_detail {
struct RigidRec;
}

class Rigidbody2D : public Component {
public:
    enum BodyType { Dynamic = 0, Kinematic = 1, Static = 2 };
    // Constraint bits; FreezeAll (7) holds the body where it is.
    enum Constraint { FreezePositionX = 1, FreezePositionY = 2, FreezeRotation = 4, FreezeAll = 7 };
    enum ForceMode { Force = 0, Impulse = 1 };

    Rigidbody2D();

    int bodyType = Dynamic;
    int constraints = 0;
    float gravityScale = 1;
    bool simulated = true;  // off: the body and its colliders leave the simulation
    float linearDrag = 0;
    float angularDrag = 0.05f;

    void setBodyType(int type);  // to kinematic: the body also stops moving
    void setConstraints(int flags);
    void setGravityScale(float s);
    void setSimulated(bool on);
    bool isKinematic() const { return bodyType == Kinematic; }

    // Sum of density x area of the attached colliders (0 without a body).
    float mass() const;
    Vec2 position() const;   // the body's world position (the transform's without a body)
    float rotation() const;  // degrees
    Vec2 velocity() const;   // world units per second
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void setAngularVelocity(float degPerSec);
    void AddForce(Vec2 force, ForceMode mode = Force);
    void AddTorque(float torque, ForceMode mode = Force);
    // Moves the body to `target` during the next step, sweeping through what
    // lies between (the velocity is restored afterwards; a kinematic body
    // stops). Farther than Box2D moves in one step (2 units) it jumps there.
    void MovePosition(Vec2 target);
    void MoveRotation(float deg);
    // At rest and left out of the steps until something touches or moves it.
    bool IsSleeping() const;

private:
    friend class PhysicsWorld;
    physics_detail::RigidRec* rec_ = nullptr;  // owned by the physics module
    Vec2 pendingVelocity_;                     // set before the body exists
    float pendingAngular_ = 0;
};

}  // namespace fr
