// Prefab instances with overrides, required references, registered checks
// and variants: what a level file is built from.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/data/Loader.hpp"
#include "engine/data/Registry.hpp"
#include "engine/data/Resources.hpp"
#include "tests/engine/data/DataDirTest.hpp"

using namespace fr;
using namespace frtest;

namespace {

// Exercises how a prefab instance combines with the prefab it names, and which descriptions the
// registered rules refuse. KitBase has plain fields, a required reference and a custom check, and
// KitDerived adds a field and a required reference on top. The tests write small files that refer
// to each other, load the outermost and compare the resulting tree. Failing loads go through the
// fixture's failure helper, which returns the error line for the test to search.
class KitBase : public Component {
public:
    int speed = 1;
    std::string label;
    GameObject* target = nullptr;
    std::vector<GameObject*> marks;
};

class KitDerived : public KitBase {
public:
    int extra = 0;
    Transform* home = nullptr;
};

}  // namespace

FR_REGISTER(KitBase) {
    // The check below allows marks of even length only. None at all passes, since 0 % 2 is 0,
    // while one entry is reported as "needs pairs, has 1".
    t.field("speed", &KitBase::speed).field("label", &KitBase::label).field("marks", &KitBase::marks);
    // A description that leaves target unset fails to load, so each valid KitBase in these tests
    // sets it or gets it from a prefab.
    t.required("target", &KitBase::target);
    t.check([](const KitBase& k) -> std::optional<Problem> {
        if (k.marks.size() % 2) return Problem{"KitBase.marks", "needs pairs, has " + std::to_string(k.marks.size())};
        return std::nullopt;
    });
}
FR_REGISTER(KitDerived) {
    // Brings in KitBase's fields and its required target, so a KitDerived entry can take speed,
    // label and target from a KitBase entry in a prefab.
    t.base<KitBase>();
    t.field("extra", &KitDerived::extra).required("home", &KitDerived::home);
}

namespace {

class PrefabKit : public DataDirTest {
protected:
    // The one error line of a failed load of prefabs/<name>.
    std::string failure(const std::string& name) {
        LogCapture log;
        EXPECT_EQ(Resources::Instantiate("Prefabs/" + name), nullptr);
        EXPECT_EQ(log.errors().size(), 1u) << ::testing::PrintToString(log.lines);
        // The EXPECT above does not stop the test, so an empty log has to be handled before the
        // first line is read.
        return log.errors().empty() ? "" : log.errors()[0];
    }
};

// An actor: a body with a face, a script that needs its target.
const char* kActor = R"J({"name": "Actor", "rect": {"size": [100, 200], "pivot": [0.5, 0]},
  "components": [{"type": "KitBase", "speed": 2, "label": "walker", "target": "Face"}],
  "children": [{"name": "Face", "position": [0, 150]}, {"name": "Feet", "active": false}]})J";

TEST_F(PrefabKit, AnInstanceOverridesFieldsReferencesAndObjectsOfItsPrefab) {
    put("prefabs/Actor.json", kActor);
    // "../Spot" is relative to the instance: Hero is its starting point and ".." is Scene. The
    // second Actor has no overrides, to show that Hero's do not leak into the prefab. Later stands
    // after Deep so that a reference to it points forward.
    put("prefabs/Scene.json", R"J({"name": "Scene", "children": [
        {"name": "Spot"},
        {"prefab": "Prefabs/Actor", "name": "Hero", "position": [40, 0], "rect": {"size": [120, 200]},
         "components": [{"type": "KitBase", "speed": 5, "target": "../Spot"}],
         "children": [{"name": "Feet", "active": true}, {"name": "Hat"}]},
        {"prefab": "Prefabs/Actor"},
        {"name": "Deep", "children": [{"prefab": "Prefabs/Pointer"}]},
        {"name": "Later"}]})J");
    // Writing this after the scene that uses it is fine, because files are read when the scene is
    // instantiated. Two marks satisfy the pairs check.
    put("prefabs/Pointer.json", R"J({"name": "Pointer", "components": [{"type": "KitBase", "target": "~/Spot",
        "marks": ["~/Later", "~"]}]})J");
    GameObject* scene = Resources::Instantiate("Prefabs/Scene");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->Find("Deep/Pointer")->GetComponent<KitBase>()->target, scene->Find("Spot"))
        << "\"~/\" starts from the root of the whole tree";
    EXPECT_EQ(scene->Find("Deep/Pointer")->GetComponent<KitBase>()->marks,
              (std::vector<GameObject*>{scene->Find("Later"), scene}))
        << "and reaches objects built after the instance";

    GameObject* hero = scene->Find("Hero");
    ASSERT_NE(hero, nullptr);
    // A KitBase entry in the instance changes the prefab's KitBase; a second component would give
    // 2 here.
    ASSERT_EQ(hero->components().size(), 1u) << "the override merges into the prefab's component";
    auto* k = hero->GetComponent<KitBase>();
    EXPECT_EQ(k->speed, 5);
    EXPECT_EQ(k->label, "walker") << "fields the instance leaves alone keep the prefab's values";
    EXPECT_EQ(k->target, scene->Find("Spot")) << "\"../\" climbs out of the instance";
    EXPECT_EQ(hero->transform().localPosition(), (Vec3{40, 0, 0}));
    // The instance's rect gives only a size, so 120 by 200 replaces 100 by 200 and the pivot stays
    // the prefab's.
    EXPECT_EQ(hero->transform().rect().sizeDelta, (Vec2{120, 200}));
    EXPECT_EQ(hero->transform().rect().pivot, (Vec2{0.5f, 0})) << "rect keys merge one by one";
    EXPECT_TRUE(hero->Find("Feet")->activeSelf());
    EXPECT_NE(hero->Find("Hat"), nullptr) << "a child the prefab lacks is added";
    // Face and Feet from the prefab plus the added Hat. Feet was matched by name and changed in
    // place, otherwise there would be four.
    EXPECT_EQ(hero->transform().childCount(), 3);

    GameObject* plain = scene->Find("Actor");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetComponent<KitBase>()->speed, 2);
    EXPECT_EQ(plain->GetComponent<KitBase>()->target, plain->Find("Face"));
    EXPECT_FALSE(plain->Find("Feet")->activeSelf());
}

TEST_F(PrefabKit, ADerivedTypeTakesThePlaceOfThePrefabsComponentAndKeepsItsFields) {
    put("prefabs/Actor.json", kActor);
    put("prefabs/Special.json", R"J({"prefab": "Prefabs/Actor", "name": "Special",
        "components": [{"type": "KitDerived", "extra": 7, "home": "Face"}]})J");
    GameObject* go = Resources::Instantiate("Prefabs/Special");
    ASSERT_NE(go, nullptr);
    // KitDerived derives from the prefab's KitBase, so it replaces that component and does not
    // join it. Speed, label and target below come from the prefab's entry, extra and home from the
    // instance's.
    ASSERT_EQ(go->components().size(), 1u);
    auto* d = dynamic_cast<KitDerived*>(go->components()[0].get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->typeName(), "KitDerived");
    EXPECT_EQ(d->speed, 2);
    EXPECT_EQ(d->label, "walker");
    EXPECT_EQ(d->extra, 7);
    EXPECT_EQ(d->target, go->Find("Face"));
    EXPECT_EQ(d->home, &go->Find("Face")->transform());
}

TEST_F(PrefabKit, ChecksNameTheFileObjectAndField) {
    put("prefabs/Actor.json", kActor);
    struct Case {
        const char* name;
        const char* json;
        std::vector<std::string> mentions;
    };
    // Each entry breaks one rule and satisfies the others, so the expected message is the one
    // reported. Unpaired sets target to its own object, and NoHome gets its target from Actor,
    // which leaves home as the missing one. InsideAnInstance adds a component to Face and expects
    // both the outer file and the prefab's file in the line.
    const Case cases[] = {
        {"NoTarget",
         R"J({"name": "Root", "children": [{"name": "Kid", "components": [{"type": "KitBase"}]}]})J",
         {"prefabs/NoTarget.json", "Root/Kid", "KitBase.target", "required"}},
        {"NoHome",
         R"J({"prefab": "Prefabs/Actor", "name": "Root", "components": [{"type": "KitDerived"}]})J",
         {"prefabs/NoHome.json", "Root", "KitDerived.home", "required"}},
        {"Unpaired",
         R"J({"name": "Root", "components": [{"type": "KitBase", "target": ".", "marks": ["."]}]})J",
         {"prefabs/Unpaired.json", "Root", "KitBase.marks", "pairs"}},
        {"InsideAnInstance",
         R"J({"name": "Root", "children": [{"prefab": "Prefabs/Actor", "name": "Guy",
           "children": [{"name": "Face", "components": [{"type": "KitBase"}]}]}]})J",
         {"prefabs/InsideAnInstance.json", "Root/Guy/Face", "prefabs/Actor.json", "KitBase.target"}},
        {"Cycle",
         R"J({"name": "Root", "children": [{"prefab": "Prefabs/Loop"}]})J",
         {"prefabs/Cycle.json", "prefab cycle", "prefabs/Loop.json -> prefabs/Loop.json"}},
        {"SelfCycle",
         R"J({"name": "Root", "children": [{"prefab": "Prefabs/SelfCycle"}]})J",
         {"prefab cycle", "prefabs/SelfCycle.json -> prefabs/SelfCycle.json"}},
    };
    // Names itself as a child. Cycle reaches it from outside, so the reported chain starts at Loop
    // and not at Cycle.
    put("prefabs/Loop.json", R"J({"name": "Loop", "children": [{"prefab": "Prefabs/Loop"}]})J");
    for (auto& c : cases) {
        // The file is named after the case, which is why the mentions can spell out
        // "prefabs/NoTarget.json".
        put(std::string("prefabs/") + c.name + ".json", c.json);
        std::string line = failure(c.name);
        for (auto& m : c.mentions) EXPECT_NE(line.find(m), std::string::npos) << c.name << ": no \"" << m << "\" in " << line;
        EXPECT_EQ(World::get().roots().size(), 0u) << c.name << " left objects behind";
    }
}

TEST_F(PrefabKit, DeepNestingIsRefusedNotOverflowed) {
    std::string deep = R"({"name": "Leaf"})";
    // Wraps from the inside out: Leaf ends up beneath 5000 objects in one file. The loader must
    // stop with an error before recursion exhausts the stack.
    for (int i = 0; i < 5000; ++i) deep = R"({"name": "N", "children": [)" + deep + "]}";
    put("prefabs/Deep.json", deep);
    EXPECT_NE(failure("Deep").find("nested deeper"), std::string::npos);

    std::string chain;
    // C0 to C19 each nest the next file, and C20 ends the chain. No file repeats, so the cycle
    // check cannot catch this and the depth limit has to.
    for (int i = 0; i < 20; ++i)
        put("prefabs/C" + std::to_string(i) + ".json",
            R"({"name": "C", "children": [{"prefab": "Prefabs/C)" + std::to_string(i + 1) + R"("}]})");
    put("prefabs/C20.json", R"({"name": "End"})");
    EXPECT_NE(failure("C0").find("prefabs nested deeper"), std::string::npos);
}

TEST_F(PrefabKit, AVariantIsATypeOfItsOwnConfiguredOnCreation) {
    // The function runs on the new component, and the description below sets no speed, so the 9
    // survives.
    Registry::get().defineVariant<KitBase>("KitFast", [](KitBase& k) { k.speed = 9; });
    put("prefabs/Fast.json", R"J({"name": "Root", "components": [{"type": "KitFast", "label": "f", "target": "."}]})J");
    GameObject* go = Resources::Instantiate("Prefabs/Fast");
    ASSERT_NE(go, nullptr);
    auto* k = go->GetComponent<KitBase>();
    ASSERT_NE(k, nullptr);
    // The C++ class is still KitBase; the variant differs in its registered name, which is what
    // descriptions and errors use.
    EXPECT_EQ(k->typeName(), "KitFast");
    EXPECT_EQ(k->speed, 9);
    EXPECT_EQ(k->label, "f") << "the variant has its type's fields";
    // Derivation runs one way: the variant counts as a KitBase, but a plain KitBase is not a
    // KitFast.
    EXPECT_TRUE(Registry::get().derives("KitFast", "KitBase"));
    EXPECT_FALSE(Registry::get().derives("KitBase", "KitFast"));

    put("prefabs/FastBare.json", R"J({"name": "Root", "components": [{"type": "KitFast"}]})J");
    // The inherited rule reports the field under the variant's name, KitFast.target, not
    // KitBase.target.
    EXPECT_NE(failure("FastBare").find("KitFast.target"), std::string::npos) << "and its checks";
}

}  // namespace
