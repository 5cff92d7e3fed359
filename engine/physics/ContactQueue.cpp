#include "engine/physics/ContactQueue.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace fr {

namespace {
using physics_detail::ColliderRec;

// Box2D keeps a fixture's user data as an integer; it holds the record's address.
ColliderRec* recOf(b2Fixture* f) {
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    return reinterpret_cast<ColliderRec*>(f->GetUserData().pointer);
}

std::uint64_t keyOf(std::uint32_t lo, std::uint32_t hi) { return (std::uint64_t(lo) << 32) | hi; }
}  // namespace

void ContactQueue::BeginContact(b2Contact* contact) {
    ColliderRec* ra = recOf(contact->GetFixtureA());
    ColliderRec* rb = recOf(contact->GetFixtureB());
    if (!ra || !rb || ra == rb) return;
    if (ra->id > rb->id) std::swap(ra, rb);
    if (pairs_[keyOf(ra->id, rb->id)]++ > 0) return;  // another fixture of the pair already touches
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    events_.push_back(Event{ra->id, rb->id, seq_++, trigger, Ref<Collider2D>(ra->c), Ref<Collider2D>(rb->c)});
}

void ContactQueue::EndContact(b2Contact* contact) {
    ColliderRec* ra = recOf(contact->GetFixtureA());
    ColliderRec* rb = recOf(contact->GetFixtureB());
    if (!ra || !rb || ra == rb) return;
    if (ra->id > rb->id) std::swap(ra, rb);
    auto it = pairs_.find(keyOf(ra->id, rb->id));
    if (it != pairs_.end() && --it->second <= 0) pairs_.erase(it);
}

void ContactQueue::clear() {
    events_.clear();
    pairs_.clear();
}

bool ContactQueue::deliverable(Collider2D* c) {
    return c && !c->destroying() && c->isActiveAndEnabled() && !c->gameObject()->destroying();
}

void ContactQueue::deliver(GameObject* target, const Ref<GameObject>& other, bool trigger) {
    Ref<GameObject> keep(target);
    // By index: a callback may add components to its own object.
    for (std::size_t i = 0; keep && i < target->components().size(); ++i) {
        Component* c = target->components()[i].get();
        if (c->destroying() || !c->isActiveAndEnabled()) continue;
        GameObject* o = other.get();
        if (!o) return;
        if (trigger) c->OnTriggerEnter2D(o);
        else c->OnCollisionEnter2D(o);
    }
}

void ContactQueue::dispatch() {
    if (events_.empty()) return;
    sending_.swap(events_);
    std::sort(sending_.begin(), sending_.end(), [](const Event& x, const Event& y) {
        if (x.lo != y.lo) return x.lo < y.lo;
        if (x.hi != y.hi) return x.hi < y.hi;
        return x.seq < y.seq;
    });
    for (Event& e : sending_) {
        // A contact whose collider was switched off, deactivated or destroyed
        // by an earlier callback is dropped; once started, both sides hear it.
        if (!deliverable(e.a.get()) || !deliverable(e.b.get())) continue;
        Ref<GameObject> ga(e.a->gameObject()), gb(e.b->gameObject());
        deliver(ga.get(), gb, e.trigger);
        if (ga && gb) deliver(gb.get(), ga, e.trigger);
    }
    sending_.clear();
    seq_ = 0;
}

}  // namespace fr
