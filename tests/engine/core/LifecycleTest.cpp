// Component lifecycle order: creation, start, the frame phases, activation,
// deferred destroy and scene loads.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "tests/engine/core/CoreTest.hpp"
#include "tests/engine/core/Probe.hpp"

using namespace fr;
using namespace frtest;
using ::testing::ElementsAre;

namespace {

// Holds the one journal that the probes of a test share, so the order of its entries is the order
// of calls across objects.
class Lifecycle : public CoreTest {
protected:
    Journal j;
    // Copies the journal without one kind of call. The tests drop FixedUpdate this way, since its
    // presence depends on how frame time adds up against the physics step. The leading dot keeps
    // names apart: "Update" would drop a.Update but keep a.LateUpdate.
    Journal without(const std::string& call) const {
        Journal out;
        for (auto& e : j)
            if (e.find("." + call) == std::string::npos) out.push_back(e);
        return out;
    }
};

TEST_F(Lifecycle, AwakeAndOnEnableAtCreationThenStartBeforeFirstUpdate) {
    GameObject* go = GameObject::Create("A");
    go->AddComponent<Probe>(&j, "a");
    EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable"));
    j.clear();
    steps(1);
    EXPECT_THAT(without("FixedUpdate"), ElementsAre("a.Start", "a.Update", "a.LateUpdate"));
    j.clear();
    steps(1);
    // The second frame crosses the first 0.02 s physics step: it runs before Update.
    EXPECT_THAT(j, ElementsAre("a.FixedUpdate", "a.Update", "a.LateUpdate"));
}

// One run of frames and the FixedUpdate count it must give, dt * frames * timeScale / 0.02: 20
// frames of 0.05 s make 1 s, so 50 steps.
struct FixedCase {
    float dt;
    int frames;
    float timeScale;
    int expected;
};

class FixedSteps : public CoreTest, public ::testing::WithParamInterface<FixedCase> {};

TEST_P(FixedSteps, OnePhysicsStepPerFiftiethOfGameTime) {
    auto c = GetParam();
    auto* p = GameObject::Create("A")->AddComponent<Probe>(nullptr, "a");
    Time::setTimeScale(c.timeScale);
    steps(c.frames, c.dt);
    EXPECT_EQ(p->fixedUpdates, c.expected);
    // Update follows frames, not game time: the paused case still expects 60 updates beside 0
    // physics steps.
    EXPECT_EQ(p->updates, c.frames);
}

INSTANTIATE_TEST_SUITE_P(Rates, FixedSteps,
                         ::testing::Values(FixedCase{1.0f / 60, 60, 1, 50},    // one second at 60 fps
                                           FixedCase{1.0f / 60, 600, 1, 500},  // ten seconds: no drift
                                           FixedCase{1.0f / 30, 30, 1, 50},
                                           FixedCase{0.05f, 20, 1, 50},         // more than one step per frame
                                           FixedCase{1.0f / 60, 60, 0.5f, 25},  // scaled game time
                                           FixedCase{1.0f / 60, 60, 0, 0}));    // paused

TEST_F(Lifecycle, InactiveObjectWaitsForActivation) {
    GameObject* parent = GameObject::Create("P");
    // The parent goes inactive before the child exists, so the child is inactive in the hierarchy
    // from its creation and even Awake has to wait.
    parent->SetActive(false);
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->AddComponent<Probe>(&j, "c");
    steps(3);
    // The message is built only when the check fails, and then the journal has an entry, so
    // front() is not called on an empty one.
    EXPECT_TRUE(j.empty()) << j.front();

    parent->SetActive(true);
    // Activation runs the delayed Awake and OnEnable inside SetActive, before a frame is stepped;
    // Start still waits for the next frame.
    EXPECT_THAT(j, ElementsAre("c.Awake", "c.OnEnable"));
    j.clear();
    steps(1);
    EXPECT_THAT(without("FixedUpdate"), ElementsAre("c.Start", "c.Update", "c.LateUpdate"));
}

TEST_F(Lifecycle, DeactivationDisablesAndReactivationEnablesWithoutRestart) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->transform());
    auto* p = child->AddComponent<Probe>(&j, "c");
    steps(2);
    j.clear();

    parent->SetActive(false);
    // The child is reached through its parent: OnDisable runs inside SetActive, while the child's
    // own flag stays true, so it comes back with the parent.
    EXPECT_THAT(j, ElementsAre("c.OnDisable"));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    int before = p->updates;
    steps(3);
    EXPECT_EQ(p->updates, before);

    j.clear();
    parent->SetActive(true);
    // Awake and Start are not repeated: enabling again gives OnEnable alone.
    EXPECT_THAT(j, ElementsAre("c.OnEnable"));
    j.clear();
    steps(1);
    EXPECT_THAT(without("FixedUpdate"), ElementsAre("c.Update", "c.LateUpdate"));
}

TEST_F(Lifecycle, LateUpdateRunsAfterEveryUpdate) {
    GameObject::Create("A")->AddComponent<Probe>(&j, "a");
    GameObject::Create("B")->AddComponent<Probe>(&j, "b");
    steps(1);
    j.clear();
    steps(1);
    EXPECT_THAT(without("FixedUpdate"), ElementsAre("a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* go = GameObject::Create("A");
    auto* a = go->AddComponent<Probe>(&j, "a");
    a->onUpdate = [&](Probe& self) {
        // Cleared first so that a later frame does not add another probe. Probe::Update runs a
        // copy of the function, so clearing it here does not destroy the code being run.
        self.onUpdate = nullptr;
        self.gameObject()->AddComponent<Probe>(&j, "b");
    };
    j.clear();
    steps(1);
    // b wakes inside AddComponent, in the middle of a.Update, but has no Start, Update or
    // LateUpdate until the next frame.
    EXPECT_THAT(without("FixedUpdate"), ElementsAre("a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"));
    j.clear();
    steps(1);
    EXPECT_THAT(without("FixedUpdate"), ElementsAre("b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

// What a Start makes (the level a scene's controller loads) starts in the
// same frame, so its first picture already shows what its Start set up.
TEST_F(Lifecycle, ComponentAddedDuringStartStartsTheSameFrame) {
    GameObject* go = GameObject::Create("A");
    auto* a = go->AddComponent<Probe>(&j, "a");
    // Probe::Start calls onStart in place, without the copy Update makes, so this function must
    // not replace or clear itself while it runs.
    a->onStart = [&](Probe& self) {
        auto* b = GameObject::Create("B")->AddComponent<Probe>(&j, "b");
        // Set after b's Awake and OnEnable but in time for its Start, since AddComponent does not
        // call Start. This makes a chain two deep: a's Start makes b, b's Start makes c.
        b->onStart = [&](Probe&) { GameObject::Create("C")->AddComponent<Probe>(&j, "c"); };
    };
    j.clear();
    steps(1);
    // The Updates begin once no new component is waiting for its Start; a single pass would leave
    // c.Start to the next frame.
    EXPECT_THAT(without("FixedUpdate"),
                ElementsAre("a.Start", "b.Awake", "b.OnEnable", "b.Start", "c.Awake", "c.OnEnable", "c.Start", "a.Update",
                            "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* victim = GameObject::Create("Victim");
    GameObject* kid = GameObject::Create("Kid", &victim->transform());
    victim->AddComponent<Probe>(&j, "v");
    kid->AddComponent<Probe>(&j, "k");
    // A Ref turns false when its object is gone, so it can be tested after the destroy, unlike the
    // raw pointers.
    Ref<GameObject> victimRef(victim), kidRef(kid);

    GameObject* killer = GameObject::Create("Killer");
    bool usableAfterDestroy = false;
    auto* k = killer->AddComponent<Probe>(&j, "killer");
    k->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        Destroy(victim);
        // Still there for the rest of this frame.
        usableAfterDestroy = victimRef && kidRef && victim->transform().childCount() == 1 && victim->name == "Victim";
    };
    steps(1);
    EXPECT_TRUE(usableAfterDestroy);
    EXPECT_FALSE(victimRef);
    EXPECT_FALSE(kidRef);
    EXPECT_EQ(World::get().FindRoot("Victim"), nullptr);
    EXPECT_NE(World::get().FindRoot("Killer"), nullptr);
    // Each component is disabled before it is destroyed; children go with the parent.
    EXPECT_THAT(only(j, "v.OnD"), ElementsAre("v.OnDisable", "v.OnDestroy"));
    // The prefix with its dot picks the kid's entries and leaves out those of "killer"; "OnD"
    // covers OnDisable and OnDestroy but not OnEnable.
    EXPECT_THAT(only(j, "k.OnD"), ElementsAre("k.OnDisable", "k.OnDestroy"));
    size_t lastLate = 0, firstDestroy = j.size();
    for (size_t i = 0; i < j.size(); ++i) {
        if (j[i].find("LateUpdate") != std::string::npos) lastLate = i;
        if (j[i].find("OnDestroy") != std::string::npos && firstDestroy == j.size()) firstDestroy = i;
    }
    EXPECT_LT(lastLate, firstDestroy) << "destroy ran before the frame ended";
}

TEST_F(Lifecycle, DestroyedComponentLeavesItsObject) {
    GameObject* go = GameObject::Create("A");
    auto* p = go->AddComponent<Probe>(&j, "a");
    Ref<Probe> ref(p);
    steps(1);
    j.clear();
    Destroy(p);
    steps(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    // Destroyed between frames, the component gets no further phase call in the next step, just
    // its two closing calls.
    EXPECT_THAT(j, ElementsAre("a.OnDisable", "a.OnDestroy"));
    steps(1);  // nothing left to call
    EXPECT_THAT(j, ElementsAre("a.OnDisable", "a.OnDestroy"));
}

TEST_F(Lifecycle, DestroyingTwiceOrParentAndChildTogetherIsSafe) {
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", &parent->transform());
    child->AddComponent<Probe>(&j, "c");
    // The child is queued by itself and again through its parent, and the parent twice; the single
    // OnDestroy below shows that repeats are dropped.
    Destroy(child);
    Destroy(parent);
    Destroy(parent);
    steps(1);
    EXPECT_TRUE(World::get().roots().empty());
    EXPECT_THAT(only(j, "c.OnDestroy"), ElementsAre("c.OnDestroy"));
}

TEST_F(Lifecycle, SceneLoadKeepsOnlyPersistentRoots) {
    int builds = 0;
    // The builder supplies the scene's content and runs once per load, so builds also counts a
    // reload under the same name.
    World::get().setSceneBuilder([&](const std::string& name) {
        ++builds;
        GameObject::Create("Built-" + name)->AddComponent<Probe>(&j, "built");
        return true;
    });
    ASSERT_TRUE(World::get().LoadSceneNow("GamePlay"));
    GameObject* keeper = GameObject::Create("Keeper");
    // The mark is set on a child but keeps its whole root: Keeper survives the load along with
    // KeeperChild.
    GameObject::Create("KeeperChild", &keeper->transform())->DontDestroyOnLoad();
    GameObject::Create("Loose")->AddComponent<Probe>(&j, "loose");
    steps(1);

    World::get().LoadScene("GamePlay");
    EXPECT_NE(World::get().FindRoot("Loose"), nullptr) << "LoadScene waits for the end of the frame";
    steps(1);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(World::get().sceneName(), "GamePlay");
    EXPECT_EQ(World::get().FindRoot("Loose"), nullptr);
    EXPECT_NE(World::get().FindRoot("Keeper"), nullptr);
    EXPECT_NE(World::get().Find("Keeper/KeeperChild"), nullptr);
    int builtRoots = 0;
    // The comparison adds 0 or 1. Two loads built two such roots, and a count of 1 shows that the
    // first went with its scene.
    for (auto& r : World::get().roots()) builtRoots += r->name == "Built-GamePlay";
    EXPECT_EQ(builtRoots, 1);
    EXPECT_THAT(only(j, "loose.OnDestroy"), ElementsAre("loose.OnDestroy"));
}

TEST_F(Lifecycle, FindAndPathFollowTheHierarchy) {
    GameObject* canvas = GameObject::Create("Canvas");
    GameObject* bar = GameObject::Create("Bar", &canvas->transform());
    GameObject* back = GameObject::Create("Back", &bar->transform());
    EXPECT_EQ(back->path(), "Canvas/Bar/Back");
    EXPECT_EQ(canvas->Find("Bar/Back"), back);
    EXPECT_EQ(back->Find("../.."), canvas);
    EXPECT_EQ(canvas->Find("Bar/Nope"), nullptr);
    EXPECT_EQ(World::get().Find("Canvas/Bar/Back"), back);
    bar->SetActive(false);
    EXPECT_EQ(World::get().Find("Canvas/Bar/Back"), nullptr) << "world lookups see active objects only";
    EXPECT_EQ(canvas->Find("Bar/Back"), back);
}

TEST_F(Lifecycle, BindingsCallEveryHandlerOfTheEvent) {
    GameObject* go = GameObject::Create("Button");
    int a = 0, b = 0;
    go->Bind("click", [&] { ++a; });
    // A second Bind under the same name adds a handler. The different amounts, 1 and 10, show that
    // each handler ran exactly once.
    go->Bind("click", [&] { b += 10; });
    EXPECT_TRUE(go->HasBinding("click"));
    EXPECT_FALSE(go->HasBinding("drag"));
    go->Invoke("click");
    // Invoking an event without handlers does nothing.
    go->Invoke("drag");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 10);
}

}  // namespace
