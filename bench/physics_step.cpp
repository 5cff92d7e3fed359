// Physics budgets: a scene of 40 bodies and 20 triggers steps in at most
// 0.2 ms; 200 begin contacts of one step dispatch in at most 0.5 ms; a step
// with 1,000 bodies at rest costs at most 0.2 ms (they sleep).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/ContactQueue.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/Rigidbody2D.hpp"

using namespace fr;

namespace {

struct Counter : Component {
    int hits = 0;
    void OnCollisionEnter2D(GameObject*) override { ++hits; }
    void OnTriggerEnter2D(GameObject*) override { ++hits; }
};

GameObject* make(const std::string& name, Vec2 pos) {
    GameObject* g = GameObject::Create(name);
    g->transform().setPosition(pos);
    g->tag = "obj";
    return g;
}

// Floor and walls, 20 trigger strips across the play area, 40 bodies of the
// three shapes stacked loosely above the floor.
void buildLevel() {
    World::reset();
    make("Floor", {0, -6})->AddComponent<BoxCollider2D>()->size = {14, 1};
    make("WallL", {-7, 0})->AddComponent<BoxCollider2D>()->size = {1, 14};
    make("WallR", {7, 0})->AddComponent<BoxCollider2D>()->size = {1, 14};
    for (int i = 0; i < 20; ++i) {
        auto* t = make("Trigger" + std::to_string(i), {-6.0f + 0.6f * i, -2.0f + (i % 4)})->AddComponent<BoxCollider2D>();
        t->size = {0.4f, 0.4f};
        t->isTrigger = true;
        t->gameObject()->AddComponent<Counter>();
    }
    for (int i = 0; i < 40; ++i) {
        GameObject* g = make("Body" + std::to_string(i), {-5.0f + 1.1f * (i % 10), -4.5f + 1.2f * (i / 10)});
        g->AddComponent<Rigidbody2D>();
        g->AddComponent<Counter>();
        switch (i % 3) {
            case 0:
                g->AddComponent<BoxCollider2D>()->size = {0.8f, 0.8f};
                break;
            case 1:
                g->AddComponent<CircleCollider2D>()->radius = 0.4f;
                break;
            default:
                g->AddComponent<CapsuleCollider2D>()->size = {0.5f, 0.9f};
                break;
        }
    }
}

// Steady state: everything has landed and rests.
void BM_PhysicsStep40Bodies20Triggers_Resting(benchmark::State& state) {
    buildLevel();
    auto& pw = PhysicsWorld::get();
    for (int i = 0; i < 300; ++i) pw.fixedStep(0.02f);
    for (auto _ : state) pw.fixedStep(0.02f);
    World::reset();
}
BENCHMARK(BM_PhysicsStep40Bodies20Triggers_Resting)->Unit(benchmark::kMicrosecond);

// The first second of the level: bodies fall, pile up and cross triggers.
void BM_PhysicsStep40Bodies20Triggers_Falling(benchmark::State& state) {
    auto& pw = PhysicsWorld::get();
    int n = 0;
    for (auto _ : state) {
        if (n++ % 50 == 0) {
            state.PauseTiming();
            buildLevel();
            state.ResumeTiming();
        }
        pw.fixedStep(0.02f);
    }
    World::reset();
}
BENCHMARK(BM_PhysicsStep40Bodies20Triggers_Falling)->Unit(benchmark::kMicrosecond);

// 200 pairs that all begin touching in one step; only the dispatch is timed.
void BM_PhysicsDispatch200BeginContacts(benchmark::State& state) {
    auto& pw = PhysicsWorld::get();
    for (auto _ : state) {
        state.PauseTiming();
        World::reset();
        for (int i = 0; i < 200; ++i) {
            Vec2 p{float(i % 20) * 3, float(i / 20) * 3};
            GameObject* ground = make("G" + std::to_string(i), p);
            ground->AddComponent<BoxCollider2D>()->isTrigger = (i % 2) == 0;
            ground->AddComponent<Counter>();
            GameObject* body = make("B" + std::to_string(i), p + Vec2{0, 0.9f});
            body->AddComponent<Rigidbody2D>();
            body->AddComponent<BoxCollider2D>();
            body->AddComponent<Counter>();
            body->AddComponent<Counter>();
        }
        pw.prepare();
        pw.world().Step(0.02f, 8, 3);
        std::size_t pending = pw.contactQueue().pending();
        state.ResumeTiming();
        if (pending != 200) {
            state.SkipWithError(("expected 200 begin contacts, got " + std::to_string(pending)).c_str());
            break;
        }
        pw.contactQueue().dispatch();
    }
    World::reset();
}
// A fixed count: each iteration builds 400 objects untimed, which would
// otherwise run for minutes while the timer gathers its half second.
BENCHMARK(BM_PhysicsDispatch200BeginContacts)->Unit(benchmark::kMicrosecond)->Iterations(100);

// 1,000 boxes standing apart on ten shelves, landed and at rest.
void BM_PhysicsStep1000RestingBodies(benchmark::State& state) {
    World::reset();
    for (int shelf = 0; shelf < 10; ++shelf) {
        float y = -20.0f + 4.0f * float(shelf);
        make("Shelf" + std::to_string(shelf), {0, y})->AddComponent<BoxCollider2D>()->size = {200, 1};
        for (int i = 0; i < 100; ++i) {
            GameObject* g = make("Box" + std::to_string(shelf * 100 + i), {-99.0f + 2.0f * float(i), y + 1.2f});
            g->AddComponent<Rigidbody2D>();
            g->AddComponent<BoxCollider2D>()->size = {0.8f, 0.8f};
        }
    }
    auto& pw = PhysicsWorld::get();
    for (int i = 0; i < 200; ++i) pw.fixedStep(0.02f);
    for (auto _ : state) pw.fixedStep(0.02f);
    World::reset();
}
BENCHMARK(BM_PhysicsStep1000RestingBodies)->Unit(benchmark::kMicrosecond);

}  // namespace
