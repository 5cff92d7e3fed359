#pragma once
// Helpers of the physics tests: a fresh world, objects with bodies and
// colliders in one line, and a component that records contact callbacks.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "tests/engine/core/CoreTest.hpp"

namespace frtest {

class ContactLog : public fr::Component {
public:
    std::vector<std::string> collisions, triggers;  // names of the other objects
    std::vector<std::string> otherTags;
    void OnCollisionEnter2D(fr::GameObject* other) override {
        collisions.push_back(other->name);
        otherTags.push_back(other->tag);
    }
    void OnTriggerEnter2D(fr::GameObject* other) override {
        triggers.push_back(other->name);
        otherTags.push_back(other->tag);
    }
};

class PhysicsTest : public CoreTest {
protected:
    static fr::GameObject* object(const std::string& name, fr::Vec3 pos, fr::Transform* parent = nullptr) {
        fr::GameObject* g = fr::GameObject::Create(name, parent);
        g->transform().setPosition(pos);
        return g;
    }
    static fr::BoxCollider2D* box(fr::GameObject* g, fr::Vec2 size, bool trigger = false) {
        auto* c = g->AddComponent<fr::BoxCollider2D>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    // A dynamic unit box at `pos`.
    static fr::Rigidbody2D* fallingBox(const std::string& name, fr::Vec3 pos) {
        fr::GameObject* g = object(name, pos);
        auto* rb = g->AddComponent<fr::Rigidbody2D>();
        box(g, {1, 1});
        return rb;
    }
    static fr::PhysicsWorld& physics() { return fr::PhysicsWorld::get(); }
};

}  // namespace frtest
