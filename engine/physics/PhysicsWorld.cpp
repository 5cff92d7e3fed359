/*
 * Keeps a Box2D world in step with the scene and carries the results back. The hooks for added and
 * toggled components only edit records and set dirty_; reconcile() later turns the records into
 * bodies and fixtures, and syncTransforms() pushes moved transforms and changed shapes into them.
 * A fixed step runs prepare, beforeStep, the Box2D step, afterStep and contact dispatch, in that
 * order. Bodies and fixtures carry the addresses of their records, so a record must outlive what
 * was built from it.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/App.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/ContactQueue.hpp"
#include "engine/physics/Rigidbody2D.hpp"

namespace fr {

using physics_detail::BodySettings;
using physics_detail::ColliderRec;
using physics_detail::Pose;
using physics_detail::RigidRec;
using physics_detail::ShapeKey;

FR_SERVICE(
    "physics", 20,
    [] {
        PhysicsWorld::get();
        return true;
    },
    nullptr);

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

Pose poseOf(const Transform& t) {
    Vec3 p = t.position();
    return {p, t.rotation()};
}

// The frame has unit scale, so an object's scale stays in the collider-to-body map: a collider
// scaled by 2 on an unrotated body keeps the 2.
Affine frameInverse(const Pose& p) { return Affine::trs({p.pos.x, p.pos.y, 0}, p.rot, Vec3::one()).inverse(); }

// Whether two collider-to-body maps give the same shapes (float noise aside).
bool sameMap(const Affine& x, const Affine& y) {
    // The tolerance for the matrix part grows with its largest entry: a scale of 100 allows 0.01,
    // a scale of 0.01 about 1e-6. The offsets are compared with a fixed 1e-4.
    float m = std::max({std::fabs(x.a), std::fabs(x.b), std::fabs(x.c), std::fabs(x.d)});
    float tol = 1e-4f * m + 1e-9f;
    return std::fabs(x.a - y.a) <= tol && std::fabs(x.b - y.b) <= tol && std::fabs(x.c - y.c) <= tol &&
           std::fabs(x.d - y.d) <= tol && std::fabs(x.tx - y.tx) <= 1e-4f && std::fabs(x.ty - y.ty) <= 1e-4f;
}

// Inputs that a kind does not use stay at their defaults, so comparing two keys looks only at what
// shapes that kind.
ShapeKey keyOf(const Collider2D* c) {
    ShapeKey k;
    k.kind = c->kind();
    k.offset = c->offset;
    switch (c->kind()) {
        case Collider2D::Box:
            k.size = static_cast<const BoxCollider2D*>(c)->size;
            break;
        case Collider2D::Circle:
            k.radius = static_cast<const CircleCollider2D*>(c)->radius;
            break;
        case Collider2D::Capsule:
            k.size = static_cast<const CapsuleCollider2D*>(c)->size;
            k.direction = static_cast<const CapsuleCollider2D*>(c)->direction;
            break;
    }
    return k;
}

BodySettings settingsOf(const Rigidbody2D* rb) {
    // The values are listed in the field order of BodySettings; a field added there needs its
    // place here too.
    return {rb->bodyType, rb->constraints, rb->gravityScale, rb->linearDrag, rb->angularDrag, rb->simulated};
}

b2BodyType b2Type(int t) {
    // A value that is neither Kinematic nor Static gives a dynamic body.
    return t == Rigidbody2D::Kinematic ? b2_kinematicBody : t == Rigidbody2D::Static ? b2_staticBody : b2_dynamicBody;
}

const char* kindName(const Collider2D* c) {
    switch (c->kind()) {
        case Collider2D::Box:
            return "BoxCollider2D";
        case Collider2D::Circle:
            return "CircleCollider2D";
        case Collider2D::Capsule:
            return "CapsuleCollider2D";
    }
    return "Collider2D";
}

}  // namespace

PhysicsWorld& PhysicsWorld::get() { return Engine::state<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))), contacts_(std::make_unique<ContactQueue>()) {
    world_->SetContactListener(contacts_.get());
    // Bodies at rest sleep, so a step costs what moves. Box2D wakes a body
    // that something runs into; what a script does under a sleeping body
    // (moving its support, switching a collider off, teleporting) wakes the
    // bodies touching it here (wakeTouching).
    world_->SetAllowSleeping(true);
    World::get().addModule(this);
    // A body awake is moving or about to settle: every step counts.
    static const bool busyCheck = [] {
        // Registered once per process, so the check looks the module up on each call instead of
        // capturing this; with no module there is nothing to be busy with.
        app::addBusyCheck([] {
            PhysicsWorld* m = Engine::existing<PhysicsWorld>();
            for (b2Body* b = m ? m->world_->GetBodyList() : nullptr; b; b = b->GetNext())
                if (b->GetType() != b2_staticBody && b->IsEnabled() && b->IsAwake()) return true;
            return false;
        });
        return true;
    }();
    (void)busyCheck;
}

namespace {

// Wakes a body and every body touching it.
void wakeTouching(b2Body* b) {
    // Accepts null. Call it before a body is destroyed or disabled, because its contact list goes
    // with it. Box2D lists a contact as soon as bounding boxes overlap, so a near neighbour may be
    // woken as well.
    if (!b) return;
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next)
        if (e->other->GetType() != b2_staticBody) e->other->SetAwake(true);
}

}  // namespace

// contacts_ is declared after world_ and so is destroyed first; detaching it keeps the world from
// holding a pointer to a dead listener.
PhysicsWorld::~PhysicsWorld() { world_->SetContactListener(nullptr); }

Vec2 PhysicsWorld::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}
void PhysicsWorld::setGravity(Vec2 g) {
    world_->SetGravity({g.x, g.y});
    // Sleeping bodies are not integrated, so without this they would hang where they are under the
    // new gravity.
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

std::size_t PhysicsWorld::bodyCount() {
    purgeExpired();
    ensureBodies();
    // Counts the static bodies made for colliders without a rigidbody too.
    return std::size_t(world_->GetBodyCount());
}

std::size_t PhysicsWorld::fixtureCount() {
    purgeExpired();
    ensureBodies();
    std::size_t n = 0;
    for (const b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

// ---- hooks ----

void PhysicsWorld::componentAdded(Component* c) {
    if (auto* col = dynamic_cast<Collider2D*>(c)) {
        // The record lives on the heap, so its address stays the same when the vector grows; rec_
        // and the fixtures' user data depend on that. It starts with live false and gets no
        // fixtures until activeChanged() sets it.
        auto r = std::make_unique<ColliderRec>();
        r->c = col;
        r->life = col->lifeToken();
        r->id = nextId_++;
        col->rec_ = r.get();
        colliders_.push_back(std::move(r));
        dirty_ = true;
    } else if (auto* rb = dynamic_cast<Rigidbody2D*>(c)) {
        auto r = std::make_unique<RigidRec>();
        r->rb = rb;
        r->life = rb->lifeToken();
        r->id = nextId_++;
        rb->rec_ = r.get();
        rigids_.push_back(std::move(r));
        dirty_ = true;
    }
}

void PhysicsWorld::activeChanged(Component* c, bool active) {
    if (auto* col = dynamic_cast<Collider2D*>(c)) {
        // Only the flag changes here; the next reconcile() builds or drops the fixtures, so many
        // toggles cost one pass.
        if (col->rec_) col->rec_->live = active;
        dirty_ = true;
    } else if (auto* rb = dynamic_cast<Rigidbody2D*>(c)) {
        if (rb->rec_) rb->rec_->live = active;
        dirty_ = true;
    }
}

void PhysicsWorld::componentRemoved(Component* c) {
    if (auto* col = dynamic_cast<Collider2D*>(c)) {
        // The match is by record, so a component whose record has already been removed finds
        // nothing to do.
        for (std::size_t i = 0; i < colliders_.size(); ++i)
            if (colliders_[i].get() == col->rec_) {
                removeCollider(i);
                break;
            }
        col->rec_ = nullptr;
        dirty_ = true;
    } else if (auto* rb = dynamic_cast<Rigidbody2D*>(c)) {
        for (std::size_t i = 0; i < rigids_.size(); ++i)
            if (rigids_[i].get() == rb->rec_) {
                removeRigid(i);
                break;
            }
        rb->rec_ = nullptr;
        dirty_ = true;
    }
}

// ---- bookkeeping ----

void PhysicsWorld::removeCollider(std::size_t index) {
    ColliderRec& c = *colliders_[index];
    // The fixtures go before the record is erased, since their user data points at it.
    dropFixtures(c);
    // An expired token means the component is gone and c.c dangles, so it may be followed only
    // while the token is alive.
    if (!c.life.expired()) c.c->rec_ = nullptr;
    colliders_.erase(colliders_.begin() + std::ptrdiff_t(index));
}

void PhysicsWorld::removeRigid(std::size_t index) {
    RigidRec& r = *rigids_[index];
    // This also clears the rigid pointer of the colliders attached to the body, which would
    // otherwise point into the erased record.
    destroyBody(r);
    if (!r.life.expired()) r.rb->rec_ = nullptr;
    rigids_.erase(rigids_.begin() + std::ptrdiff_t(index));
}

// Components deleted without a componentRemoved (a World::reset) leave
// records behind whose life token has expired.
void PhysicsWorld::purgeExpired() {
    // Walks backwards because removal shifts the later records down: erasing index 2 moves only
    // those already checked.
    for (std::size_t i = colliders_.size(); i-- > 0;)
        if (colliders_[i]->life.expired()) removeCollider(i);
    for (std::size_t i = rigids_.size(); i-- > 0;)
        if (rigids_[i]->life.expired()) removeRigid(i);
}

void PhysicsWorld::createBody(RigidRec& r) {
    Rigidbody2D* rb = r.rb;
    Pose p = poseOf(rb->transform());
    BodySettings s = settingsOf(rb);
    b2BodyDef bd;
    bd.type = b2Type(s.bodyType);
    bd.position = {p.pos.x, p.pos.y};
    bd.angle = p.rot * kDeg2Rad;
    bd.gravityScale = s.gravityScale;
    bd.linearDamping = s.linearDrag;
    bd.angularDamping = s.angularDrag;
    bd.fixedRotation = (s.constraints & Rigidbody2D::FreezeRotation) != 0;
    // Spin requested before the body existed is discarded when rotation is frozen.
    if (bd.fixedRotation) rb->pendingAngular_ = 0;
    bd.enabled = s.simulated;
    // Velocities set while there was no body are handed over here and then cleared, so a body
    // created later for the same component does not receive them again.
    bd.linearVelocity = {rb->pendingVelocity_.x, rb->pendingVelocity_.y};
    bd.angularVelocity = rb->pendingAngular_ * kDeg2Rad;
    bd.userData.pointer = reinterpret_cast<uintptr_t>(&r);
    rb->pendingVelocity_ = {};
    rb->pendingAngular_ = 0;
    r.body = world_->CreateBody(&bd);
    // Recording the pose used keeps the next syncTransforms() from taking the new body for one
    // that was moved.
    r.synced = p;
    r.applied = s;
    r.moving = r.turning = false;
}

void PhysicsWorld::destroyBody(RigidRec& r) {
    if (!r.body) return;
    // Box2D takes the fixtures with the body; their colliders find a new home.
    for (auto& c : colliders_)
        if (c->rigid == &r) {
            // These fixture pointers die with the body; left in the list, dropFixtures() would
            // later use them. With built false, the next reconcile() attaches the collider
            // elsewhere.
            c->fixtures.clear();
            c->rigid = nullptr;
            c->built = false;
        }
    wakeTouching(r.body);
    world_->DestroyBody(r.body);
    r.body = nullptr;
    dirty_ = true;
}

// A collider's own static body is destroyed whole, which frees its fixtures too. On a rigidbody's
// body only this collider's fixtures go, as others may share it. c.rigid is left for the caller to
// change.
void PhysicsWorld::dropFixtures(ColliderRec& c) {
    if (c.staticBody) {
        wakeTouching(c.staticBody);
        world_->DestroyBody(c.staticBody);
        c.staticBody = nullptr;
    } else if (c.rigid && c.rigid->body) {
        wakeTouching(c.rigid->body);
        for (b2Fixture* f : c.fixtures) c.rigid->body->DestroyFixture(f);
    }
    c.fixtures.clear();
    c.built = false;
}

// Expects the old fixtures to be dropped and c.rigid to be settled. The inputs are copied into the
// record first, so syncTransforms() can tell when they change again.
void PhysicsWorld::buildFixtures(ColliderRec& c) {
    Collider2D* col = c.c;
    c.key = keyOf(col);
    c.trigger = col->isTrigger;
    c.friction = col->friction;
    c.bounciness = col->bounciness;
    c.density = col->density;
    // Set even if no fixture results, so reconcile() does not retry an empty collider each time
    // while syncTransforms() still watches it for changes.
    c.built = true;
    if (!col->validSize()) {
        // Logged once per spell of bad size; a valid size resets the flag.
        if (!c.sizeErrorLogged)
            log::err(col->gameObject()->path(), ": ", kindName(col), " has a size of zero or less; collider skipped");
        c.sizeErrorLogged = true;
        return;
    }
    c.sizeErrorLogged = false;
    // An attached collider is measured against the pose last given to Box2D, since that is where
    // the body really is.
    Pose frame = c.rigid ? c.rigid->synced : poseOf(col->transform());
    // With an unrotated body at (3, 0) and a child at (5, 1) scaled by 2, rel has offset (2, 1)
    // and scale 2.
    c.rel = frameInverse(frame) * col->transform().localToWorld();
    std::vector<ShapeOut> shapes;
    if (!col->makeShapes(c.rel, shapes) || shapes.empty()) return;  // scaled to nothing for now
    b2Body* body = c.rigid ? c.rigid->body : nullptr;
    // With no rigidbody to join, the collider gets a static body at its own pose.
    if (!body) {
        b2BodyDef bd;
        bd.type = b2_staticBody;
        bd.position = {frame.pos.x, frame.pos.y};
        bd.angle = frame.rot * kDeg2Rad;
        c.staticBody = body = world_->CreateBody(&bd);
        c.synced = frame;
    }
    for (const ShapeOut& s : shapes) {
        b2FixtureDef fd;
        fd.shape = &s.shape();
        fd.density = std::max(0.0f, col->density);
        fd.friction = col->friction;
        fd.restitution = col->bounciness;
        fd.isSensor = col->isTrigger;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        c.fixtures.push_back(body->CreateFixture(&fd));
    }
}

void PhysicsWorld::reconcile() {
    dirty_ = false;
    purgeExpired();
    // Bodies come first: the collider loop attaches only to rigidbodies that already have one.
    for (auto& r : rigids_) {
        bool want = r->live && !r->rb->destroying();
        if (want && !r->body) createBody(*r);
        else if (!want && r->body) destroyBody(*r);
    }
    for (auto& cp : colliders_) {
        ColliderRec& c = *cp;
        if (!c.live || c.c->destroying()) {
            if (c.built || c.staticBody || !c.fixtures.empty()) dropFixtures(c);
            c.rigid = nullptr;
            continue;
        }
        Rigidbody2D* rb = c.c->gameObject()->GetComponentInParent<Rigidbody2D>();
        // A rigidbody without a body, such as one that is not live, counts as none, so the
        // collider falls back to a static body.
        RigidRec* want = rb && rb->rec_ && rb->rec_->body ? rb->rec_ : nullptr;
        // Already built on the right body. Changes of shape or material are left to
        // syncTransforms().
        if (c.built && c.rigid == want) continue;
        dropFixtures(c);
        c.rigid = want;
        buildFixtures(c);
    }
    dirty_ = false;  // destroyBody above may have set it; everything is settled now
}

void PhysicsWorld::applySettings(RigidRec& r) {
    if (!r.body) return;
    BodySettings s = settingsOf(r.rb);
    // beforeStep() comes through here for each body on each step; without this exit the wake-up
    // below would keep them from ever sleeping.
    if (s == r.applied) return;
    b2Body* b = r.body;
    if (s.bodyType != r.applied.bodyType) {
        b->SetType(b2Type(s.bodyType));
        if (s.bodyType == Rigidbody2D::Kinematic) {  // a kinematic switch holds the body where it is
            b->SetLinearVelocity({0, 0});
            b->SetAngularVelocity(0);
        }
    }
    bool fixedRot = (s.constraints & Rigidbody2D::FreezeRotation) != 0;
    // Called only on a change, because SetFixedRotation also clears the spin and recomputes the
    // mass.
    if (b->IsFixedRotation() != fixedRot) b->SetFixedRotation(fixedRot);
    if (s.constraints & Rigidbody2D::FreezePositionX) b->SetLinearVelocity({0, b->GetLinearVelocity().y});
    if (s.constraints & Rigidbody2D::FreezePositionY) b->SetLinearVelocity({b->GetLinearVelocity().x, 0});
    b->SetGravityScale(s.gravityScale);
    b->SetLinearDamping(s.linearDrag);
    b->SetAngularDamping(s.angularDrag);
    if (b->IsEnabled() != s.simulated) {
        if (!s.simulated) wakeTouching(b);  // what rested on it falls
        b->SetEnabled(s.simulated);
    }
    wakeTouching(b);
    r.applied = s;
}

// ---- stepping ----

void PhysicsWorld::prepare() {
    // Expired records go first, as the later passes follow their component pointers. Bodies must
    // then exist before transforms can be pushed into them.
    purgeExpired();
    if (dirty_) reconcile();
    syncTransforms();
}

// A script that moved an object (or its parent) teleports the body there,
// keeping its velocity; a changed shape, scale or child offset gets new fixtures.
void PhysicsWorld::syncTransforms() {
    // Bodies are synced before colliders, which use rigid->synced as their frame. If a body moves
    // from (0, 0) to (4, 0) and its child from (1, 0) to (5, 0), the offset stays (1, 0) and
    // nothing is rebuilt.
    for (auto& r : rigids_) {
        if (!r->body) continue;
        Pose p = poseOf(r->rb->transform());
        if (p == r->synced) continue;
        r->body->SetTransform({p.pos.x, p.pos.y}, p.rot * kDeg2Rad);
        wakeTouching(r->body);
        r->synced = p;
    }
    for (auto& cp : colliders_) {
        ColliderRec& c = *cp;
        if (!c.built) continue;
        Collider2D* col = c.c;
        const Transform& t = col->transform();
        Affine world = t.localToWorld();
        Pose frame;
        if (c.rigid) {
            frame = c.rigid->synced;
        } else {
            frame = {{world.tx, world.ty, world.tz}, t.rotation()};
            if (c.staticBody && !(frame == c.synced)) {
                wakeTouching(c.staticBody);  // what rested on it, where it was
                c.staticBody->SetTransform({frame.pos.x, frame.pos.y}, frame.rot * kDeg2Rad);
                c.synced = frame;
            }
        }
        bool shapeChanged = !(keyOf(col) == c.key);
        // With an invalid size buildFixtures() returns before it sets rel, so comparing maps would
        // rebuild the collider on every sync.
        if (!shapeChanged && col->validSize()) shapeChanged = !sameMap(frameInverse(frame) * world, c.rel);
        if (shapeChanged) {
            dropFixtures(c);
            buildFixtures(c);
            continue;
        }
        // Material and trigger changes are written to the existing fixtures, with no rebuild.
        if (col->isTrigger != c.trigger || col->friction != c.friction || col->bounciness != c.bounciness ||
            col->density != c.density) {
            wakeTouching(c.staticBody ? c.staticBody : c.rigid ? c.rigid->body : nullptr);
            for (b2Fixture* f : c.fixtures) {
                f->SetSensor(col->isTrigger);
                f->SetFriction(col->friction);
                f->SetRestitution(col->bounciness);
                f->SetDensity(std::max(0.0f, col->density));
            }
            // SetDensity does not change the body's mass until ResetMassData is called. The test
            // must come before c.density is overwritten below.
            if (c.rigid && c.rigid->body && col->density != c.density) c.rigid->body->ResetMassData();
            c.trigger = col->isTrigger;
            c.friction = col->friction;
            c.bounciness = col->bounciness;
            c.density = col->density;
        }
    }
}

// Applies field changes, then turns pending moves into velocities that reach the target in one
// step. What it saves in the record, afterStep() uses to undo the side effects.
void PhysicsWorld::beforeStep(float dt) {
    for (auto& rp : rigids_) {
        RigidRec& r = *rp;
        if (!r.body) continue;
        applySettings(r);
        b2Body* b = r.body;
        int k = r.applied.constraints;
        if (k & Rigidbody2D::FreezeRotation) b->SetAngularVelocity(0);  // Box2D only stops torque
        if (k & (Rigidbody2D::FreezePositionX | Rigidbody2D::FreezePositionY)) {
            // Contacts can still push the body along a frozen axis during the step; afterStep()
            // puts that coordinate back from here.
            r.frozenPos = b->GetPosition();
            b2Vec2 v = b->GetLinearVelocity();
            if (k & Rigidbody2D::FreezePositionX) v.x = 0;
            if (k & Rigidbody2D::FreezePositionY) v.y = 0;
            b->SetLinearVelocity(v);
        }
        if (r.moving) {
            r.velBeforeMove = b->GetLinearVelocity();
            b2Vec2 d = b2Vec2(r.moveTarget.x, r.moveTarget.y) - b->GetPosition();
            if (d.Length() < 0.95f * b2_maxTranslation) {
                // Being 0.1 units short with a step of 0.02 s gives a velocity of 5, which covers
                // the gap in exactly that step.
                b->SetLinearVelocity({d.x / dt, d.y / dt});
            } else {  // farther than Box2D moves a body in one step: jump there
                b->SetTransform({r.moveTarget.x, r.moveTarget.y}, b->GetAngle());
                // The jump is complete and the velocity was not touched, so afterStep() has
                // nothing to restore.
                r.moving = false;
            }
        }
        if (r.turning) {
            r.angVelBeforeMove = b->GetAngularVelocity();
            // The target is in degrees and Box2D works in radians: a turn of 9 degrees in 0.02 s
            // becomes 450 degrees, about 7.85 radians, per second.
            b->SetAngularVelocity((r.turnTarget * kDeg2Rad - b->GetAngle()) / dt);
        }
    }
}

void PhysicsWorld::afterStep() {
    for (auto& rp : rigids_) {
        RigidRec& r = *rp;
        b2Body* b = r.body;
        if (!b || b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
        // A sleeping body with a pending move still goes on, so that its flags are cleared below.
        if (!b->IsAwake() && !r.moving && !r.turning) continue;  // asleep: where it was
        int k = r.applied.constraints;
        if (k & (Rigidbody2D::FreezePositionX | Rigidbody2D::FreezePositionY)) {
            b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
            if (k & Rigidbody2D::FreezePositionX) {
                p.x = r.frozenPos.x;
                v.x = 0;
            }
            if (k & Rigidbody2D::FreezePositionY) {
                p.y = r.frozenPos.y;
                v.y = 0;
            }
            b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        if (r.moving) {
            // The velocity served only to reach the target: a kinematic body stops there, while a
            // dynamic one gets back the velocity it had before the move.
            b->SetLinearVelocity(b->GetType() == b2_kinematicBody ? b2Vec2(0, 0) : r.velBeforeMove);
            r.moving = false;
        }
        if (r.turning) {
            b->SetAngularVelocity(b->GetType() == b2_kinematicBody ? 0 : r.angVelBeforeMove);
            r.turning = false;
        }
        // Write the pose back to the transform.
        Transform& t = r.rb->transform();
        b2Vec2 p = b->GetPosition();
        // Box2D has no z, so the value from the last sync is put back.
        t.setPosition({p.x, p.y, r.synced.pos.z});
        t.setRotation(b->GetAngle() * kRad2Deg);
        // Read back from the transform instead of reusing Box2D's numbers: syncTransforms()
        // compares exactly, and rounding on the way through the transform would look like a move
        // by a script.
        r.synced = poseOf(t);
    }
}

void PhysicsWorld::beginFrame() {
    // Drops what a World::reset left behind even when nothing steps.
    if (!rigids_.empty() || !colliders_.empty()) purgeExpired();
}

void PhysicsWorld::fixedStep(float dt) {
    if (rigids_.empty() && colliders_.empty()) return;
    prepare();
    beforeStep(dt);
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    afterStep();
    // Dispatched last, when the world is no longer locked by the step and the transforms already
    // hold its result.
    contacts_->dispatch();
}

}  // namespace fr
