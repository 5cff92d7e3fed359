#pragma once
// Collects begin contacts while Box2D steps and delivers them afterwards on
// the main thread: OnCollisionEnter2D for two solid colliders,
// OnTriggerEnter2D when either is a trigger, to every enabled component of
// both objects. Delivery order is by the colliders' creation order, so it is
// the same on every run. Fixture pairs are counted per collider pair, so a
// capsule (three fixtures) begins a contact with another collider once.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Object.hpp"

namespace fr {

class Collider2D;
class GameObject;

class ContactQueue : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // Sends the queued events; callbacks may change the scene freely.
    void dispatch();
    void clear();
    std::size_t pending() const { return events_.size(); }
    // Collider pairs currently touching.
    std::size_t touchingPairs() const { return pairs_.size(); }

private:
    struct Event {
        std::uint32_t lo, hi;  // collider ids, lo < hi
        std::uint32_t seq;
        bool trigger;
        Ref<Collider2D> a, b;
    };
    static bool deliverable(Collider2D* c);
    static void deliver(GameObject* target, const Ref<GameObject>& other, bool trigger);

    std::unordered_map<std::uint64_t, int> pairs_;  // (lo, hi) -> touching fixture pairs
    std::vector<Event> events_;
    std::vector<Event> sending_;
    std::uint32_t seq_ = 0;
};

}  // namespace fr
