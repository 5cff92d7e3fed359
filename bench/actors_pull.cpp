// Pulling-level budget: the cast (hero, walking bystander, ordinary and armed
// enemies, a bomb) and stones, ten or twenty bodies in all, on five lanes with
// barriers: physics, actor rules and skeletons together, in at most 0.3 ms a
// frame with twenty.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Resources.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/actors/Bom.hpp"
#include "game/actors/ManCollider.hpp"
#include "game/actors/ObjCollider.hpp"
#include "game/actors/Other.hpp"
#include "game/core/Level.hpp"

using namespace fr;

namespace {

GameObject* make(const std::string& name, const std::string& tag, Vec2 pos) {
    GameObject* g = GameObject::Create(name);
    g->tag = tag;
    g->transform().setPosition(pos);
    return g;
}

void solid(const std::string& tag, Vec2 pos, Vec2 size) { make("Solid", tag, pos)->AddComponent<BoxCollider2D>()->size = size; }

GameObject* castMember(const std::string& name, const std::string& tag, const std::string& who, Vec2 pos) {
    GameObject* g = make(name, tag, pos);
    auto* s = g->AddComponent<SkeletonAnimation>();
    s->skeletonData.path = "art/cast/" + who + "/" + who + ".skel.json";
    s->startAnimation = who == "girl" ? "z_idle" : who == "hero" ? "z_idle_1" : "z_walk";
    s->Initialize();
    g->AddComponent<Rigidbody2D>()->constraints = Rigidbody2D::FreezeRotation;
    g->AddComponent<CapsuleCollider2D>()->size = {0.64f, 1.5f};
    return g;
}

// Five lanes 2.2 units apart, each a floor between two barriers.
void buildLevel(int bodies) {
    World::reset();
    Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
    game::Level* lv = make("Level", "Untagged", {0, 0})->AddComponent<game::Level>();
    lv->isPull = true;
    for (int lane = 0; lane < 5; ++lane) {
        float y = -5.0f + 2.2f * lane;
        solid("Untagged", {0, y}, {6.4f, 0.3f});
        solid("bar", {-3.1f, y + 0.9f}, {0.2f, 1.5f});
        solid("bar", {3.1f, y + 0.9f}, {0.2f, 1.5f});
    }
    auto* hero = castMember("Hero", "man", "hero", {-1, -4.0f})->AddComponent<game::ManCollider>();
    hero->speed = 1.2f;
    hero->lv = lv;
    auto* girl = castMember("Girl", "other", "girl", {1, -1.8f})->AddComponent<game::Other>();
    girl->isMove = true;
    girl->speed = -0.9f;
    girl->lv = lv;
    girl->strMove = "z_walk";
    for (int i = 0; i < 3; ++i) {
        bool armed = i == 1;
        auto* e = castMember("Enemy" + std::to_string(i), "obj", armed ? "thief_armed" : "thief", {-1.5f + i, 0.4f + 2.2f * i})
                      ->AddComponent<game::ObjCollider>();
        e->speed = e->speed1 = 0.8f + 0.2f * i;
        e->isObj = armed;
        e->lv = lv;
        e->man = hero;
        e->strAttack = "z_attack";
        e->strDead = "z_die";
        e->move = "z_idle";
    }
    // A bomb and the stones that make up the count (six bodies are the cast
    // and the bomb), resting in rows on the top lane, away from the walkers.
    GameObject* bomb = make("Bomb", "bom", {-2.4f, 4.0f});
    auto* bs = bomb->AddComponent<SkeletonAnimation>();
    bs->skeletonData.path = "art/cast/bomb/bomb.skel.json";
    bs->startAnimation = "idle";
    bs->Initialize();
    bomb->AddComponent<Rigidbody2D>();
    bomb->AddComponent<CircleCollider2D>()->radius = 0.27f;
    bomb->AddComponent<game::Bom>();
    for (int i = 0; i < bodies - 6; ++i) {
        GameObject* s = make("Stone", "stone", {-1.0f + 0.55f * float(i % 7), 4.2f + 0.6f * float(i / 7)});
        s->AddComponent<Rigidbody2D>();
        s->AddComponent<CircleCollider2D>()->radius = 0.25f;
    }
}

// Walkers pace between their barriers for the whole run; every frame is the
// full frame of a pulling level: actor updates, skeletons, physics, contacts.
void BM_PullingLevel_Frame(benchmark::State& state) {
    const int bodies = int(state.range(0));
    buildLevel(bodies);
    World& w = World::get();
    for (int i = 0; i < 120; ++i) w.step(1.0f / 60);  // everything has landed
    int frames = 0;
    for (auto _ : state) {
        w.step(1.0f / 60);
        if (++frames == 1200) {  // rebuild now and then so the run stays a walking scene
            state.PauseTiming();
            buildLevel(bodies);
            for (int i = 0; i < 120; ++i) w.step(1.0f / 60);
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_PullingLevel_Frame)->Arg(10)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
