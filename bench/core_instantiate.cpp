// Instantiating a 200-object description with fields, references and
// bindings. Budget: 2 ms.
#include <benchmark/benchmark.h>

#include "engine/core/World.hpp"
#include "engine/data/Loader.hpp"
#include "engine/data/Registry.hpp"

namespace {

// Gives the loader one field for each kind of value the description holds: numbers, a vector,
// text, an object reference and a list of references. Leaves set all six; groups set only index.
class BenchPart : public fr::Component {
public:
    int index = 0;
    float speed = 0;
    fr::Vec3 offset{};
    std::string label;
    fr::GameObject* target = nullptr;
    std::vector<fr::Transform*> points;
    // Empty handlers, there so that click bindings have something to resolve to: one without an
    // argument, one taking the number written in the binding, as in "BenchPart.Pick(3)".
    void Tap() {}
    void Pick(int) {}
};

}  // namespace

// These strings are the keys description() writes, so a name changed here must change there too.
FR_REGISTER(BenchPart) {
    t.field("index", &BenchPart::index)
        .field("speed", &BenchPart::speed)
        .field("offset", &BenchPart::offset)
        .field("label", &BenchPart::label)
        .field("target", &BenchPart::target)
        .field("points", &BenchPart::points)
        .handler("Tap", &BenchPart::Tap)
        .handler("Pick", &BenchPart::Pick);
}

namespace {

// A root, 19 groups of 10 objects (one group, nine leaves each) and 9 extras: 200 objects.
fr::Json description() {
    fr::Json groups = fr::Json::array();
    for (int g = 0; g < 19; ++g) {
        fr::Json leaves = fr::Json::array();
        for (int i = 0; i < 9; ++i) {
            // Each leaf refers to its own group by name and also to Extra0, which is appended
            // after all the groups, so that reference points forward in the document. With 19 * 9
            // = 171 leaves there are 342 click bindings, and with the groups 190 BenchPart
            // components.
            leaves.push_back({{"name", "Leaf" + std::to_string(i)},
                              {"position", {i * 10, g * 10, 0}},
                              {"rect", {{"size", {80, 80}}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}}},
                              {"components",
                               {{{"type", "BenchPart"},
                                 {"index", i},
                                 {"speed", 1.5},
                                 {"offset", {1, 2, 3}},
                                 {"label", "leaf"},
                                 {"target", "Group" + std::to_string(g)},
                                 {"points", {"Group" + std::to_string(g), "Extra0"}}}}},
                              {"events", {{"click", {"BenchPart.Tap", "BenchPart.Pick(" + std::to_string(i) + ")"}}}}});
        }
        groups.push_back({{"name", "Group" + std::to_string(g)},
                          {"rotation", 15},
                          {"scale", 1.2},
                          {"components", {{{"type", "BenchPart"}, {"index", g}}}},
                          {"children", leaves}});
    }
    // Extras with an even number are active: five of the nine, Extra0 among them.
    for (int e = 0; e < 9; ++e) groups.push_back({{"name", "Extra" + std::to_string(e)}, {"active", e % 2 == 0}});
    return {{"name", "Level"}, {"children", groups}};
}

// Counts the object itself plus everything below it, without looking at the active flag.
int countObjects(const fr::GameObject* go) {
    int n = 1;
    for (auto& c : go->children()) n += countObjects(c.get());
    return n;
}

void BM_Instantiate200Objects(benchmark::State& state) {
    fr::World::reset();
    // Built once, outside the loop, so the timing leaves out making the document.
    const fr::Json doc = description();
    fr::World& w = fr::World::get();
    int objects = 0;
    for (auto _ : state) {
        fr::GameObject* root = fr::Loader::Instantiate(doc, nullptr, "bench/Level.json");
        if (!root) {
            state.SkipWithError("the description failed to load");
            break;
        }
        // Counting and destroying stay out of the measured time. The tree must go before the next
        // pass, or copies with the same names would pile up in the world.
        state.PauseTiming();
        objects = countObjects(root);
        w.DestroyImmediate(root);
        state.ResumeTiming();
    }
    state.counters["objects"] = objects;
    fr::World::reset();
}
BENCHMARK(BM_Instantiate200Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
