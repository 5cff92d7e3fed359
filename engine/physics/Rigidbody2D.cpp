/*
 * Forwards a rigidbody's calls to its Box2D body, which may not exist yet. Each access goes
 * through bodyOf(), which has the physics world create bodies that are due and returns null if
 * this component has none. Without a body, velocities are kept for createBody(), settings stay in
 * the fields, reads fall back to stored or transform values, and forces and moves are dropped.
 * Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.hpp"

#include "engine/data/Registry.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace fr {

FR_REGISTER(Rigidbody2D) {
    // Writing a field through one of these pointers does not touch the body; beforeStep() notices
    // the difference and applies it.
    t.field("bodyType", &Rigidbody2D::bodyType)
        .field("constraints", &Rigidbody2D::constraints)
        .field("gravityScale", &Rigidbody2D::gravityScale)
        .field("simulated", &Rigidbody2D::simulated)
        .field("linearDrag", &Rigidbody2D::linearDrag)
        .field("angularDrag", &Rigidbody2D::angularDrag);
}

namespace {
// The body, created first if the component became live since the last step.
b2Body* bodyOf(physics_detail::RigidRec* const& rec) {
    // Only creates and removes bodies. A transform moved since the last sync is not in the body
    // until prepare() runs. The record pointer is taken by reference so that it is read after this
    // call.
    PhysicsWorld::get().ensureBodies();
    return rec ? rec->body : nullptr;
}
}  // namespace

// Makes sure the module exists, so that its componentAdded() can give this component a record.
Rigidbody2D::Rigidbody2D() { PhysicsWorld::get(); }

void Rigidbody2D::setBodyType(int type) {
    // The field is set first because bodyOf() may create the body from it; applySettings() then
    // finds nothing left to change.
    bodyType = type;
    if (bodyOf(rec_)) PhysicsWorld::get().applySettings(*rec_);
}
void Rigidbody2D::setConstraints(int flags) {
    constraints = flags;
    if (bodyOf(rec_)) PhysicsWorld::get().applySettings(*rec_);
}
void Rigidbody2D::setGravityScale(float s) {
    gravityScale = s;
    if (bodyOf(rec_)) PhysicsWorld::get().applySettings(*rec_);
}
void Rigidbody2D::setSimulated(bool on) {
    simulated = on;
    if (bodyOf(rec_)) PhysicsWorld::get().applySettings(*rec_);
}

float Rigidbody2D::mass() const {
    b2Body* b = bodyOf(rec_);
    return b ? b->GetMass() : 0;
}

Vec2 Rigidbody2D::position() const {
    b2Body* b = bodyOf(rec_);
    // Without a body the transform answers, and a component with no object yet gives zero.
    if (!b) return gameObject() ? transform().position().xy() : Vec2{};
    return {b->GetPosition().x, b->GetPosition().y};
}

float Rigidbody2D::rotation() const {
    b2Body* b = bodyOf(rec_);
    if (!b) return gameObject() ? transform().rotation() : 0;
    return b->GetAngle() * kRad2Deg;
}

Vec2 Rigidbody2D::velocity() const {
    b2Body* b = bodyOf(rec_);
    if (!b) return pendingVelocity_;
    return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    b2Body* b = bodyOf(rec_);
    if (!b) {
        // Held until createBody() passes it to the new body.
        pendingVelocity_ = v;
        return;
    }
    b->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    b2Body* b = bodyOf(rec_);
    return b ? b->GetAngularVelocity() * kRad2Deg : pendingAngular_;
}

void Rigidbody2D::setAngularVelocity(float degPerSec) {
    b2Body* b = bodyOf(rec_);
    if (!b) {
        pendingAngular_ = degPerSec;
        return;
    }
    b->SetAngularVelocity(degPerSec * kDeg2Rad);
}

void Rigidbody2D::AddForce(Vec2 f, ForceMode mode) {
    b2Body* b = bodyOf(rec_);
    // Unlike a velocity, a force with no body to act on is not kept.
    if (!b) return;
    // An impulse changes the velocity at once, while a force acts during the next step; true wakes
    // a sleeping body.
    if (mode == Impulse) b->ApplyLinearImpulseToCenter({f.x, f.y}, true);
    else b->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode mode) {
    b2Body* b = bodyOf(rec_);
    if (!b) return;
    if (mode == Impulse) b->ApplyAngularImpulse(torque, true);
    else b->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vec2 target) {
    if (!bodyOf(rec_)) return;
    // Only a request: the body moves in the next step, and a second call before then replaces the
    // target.
    rec_->moving = true;
    rec_->moveTarget = target;
}

bool Rigidbody2D::IsSleeping() const {
    b2Body* b = bodyOf(rec_);
    // A missing or disabled body does not count as sleeping.
    return b && b->IsEnabled() && !b->IsAwake();
}

void Rigidbody2D::MoveRotation(float deg) {
    if (!bodyOf(rec_)) return;
    rec_->turning = true;
    // An absolute angle in degrees, not an amount to turn by.
    rec_->turnTarget = deg;
}

}  // namespace fr
