// One frame of a busy scene: 5,000 objects with an Update and 1,000 running
// tweens. Budget: 1 ms per frame.
#include <benchmark/benchmark.h>

#include "engine/core/Component.hpp"
#include "engine/core/World.hpp"
#include "engine/tween/Tweens.hpp"

namespace {

class Spinner : public fr::Component {
public:
    float angle = 0;
    void Update() override { angle += 90 * 0.016f; }
};

void BM_Frame5000Objects1000Tweens(benchmark::State& state) {
    fr::TweenManager::get().KillAll();
    fr::World::reset();
    // 50 groups of 100 children: a scene is a tree, not a flat list.
    std::vector<fr::GameObject*> objects;
    for (int g = 0; g < 50; ++g) {
        fr::GameObject* group = fr::GameObject::Create("Group" + std::to_string(g));
        for (int i = 0; i < 100; ++i) {
            fr::GameObject* go = fr::GameObject::Create("Item" + std::to_string(i), &group->transform());
            go->transform().setLocalPosition({float(i), float(g), 0});
            go->AddComponent<Spinner>();
            objects.push_back(go);
        }
    }
    for (int i = 0; i < 1000; ++i) {
        fr::Transform& t = objects[size_t(i) * 5]->transform();
        if (i % 2) fr::tw::Move(t, t.position() + fr::Vec3{50, 0, 0}, 1.0f)->SetLoops(-1, fr::LoopType::Yoyo);
        else fr::tw::Scale(t, 1.5f, 0.7f)->SetLoops(-1, fr::LoopType::Restart);
    }
    fr::World& w = fr::World::get();
    w.step(1.0f / 60);  // Start everything
    for (auto _ : state) w.step(1.0f / 60);
    state.counters["tweens"] = double(fr::TweenManager::get().activeCount());
    fr::TweenManager::get().KillAll();
    fr::World::reset();
}
BENCHMARK(BM_Frame5000Objects1000Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
