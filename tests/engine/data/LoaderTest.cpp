// The description loader: a good file builds the whole tree with fields,
// references and bindings before Awake; every kind of bad file fails with
// one error line naming file, object and field, and leaves nothing behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GameObject.hpp"
#include "engine/data/Loader.hpp"
#include "engine/data/Registry.hpp"
#include "engine/data/Resources.hpp"
#include "tests/engine/data/DataDirTest.hpp"

using namespace fr;
using namespace frtest;
namespace fs = std::filesystem;

namespace {

// Covers the description loader from JSON text to live objects. LoaderProbe records what reached
// it: registered fields take values from the JSON, Awake notes whether its references were already
// set, and handlers count calls that arrive through event bindings. The Loading fixture resets the
// probe's shared counters, and the tests write files with put and load them by resource name, or
// pass parsed JSON to Loader::BuildScene. BadDescription runs one failing load per table entry
// under an existing parent, then checks the log, the parent and the counters. A LogCapture has to
// be alive before the load whose lines it checks.
class LoaderProbe : public Component {
public:
    // Shared by all probes, so a test can count calls on objects it has no pointer to, including
    // those of a failed load. SetUp must zero them, because statics keep their values from one
    // test to the next.
    static inline int awakes = 0, destroys = 0;
    int count = 0;
    float speed = 0;
    std::string label;
    bool flag = false;
    Vec3 offset{};
    Color tint{};
    GameObject* other = nullptr;
    Transform* anchor = nullptr;
    LoaderProbe* peer = nullptr;
    std::vector<GameObject*> list;
    AssetPath sound;
    // Not registered as fields, so a description cannot set them. The -1 tells "Pick never ran"
    // from a call with 0.
    int clicks = 0, lastArg = -1;
    bool sawEverythingAtAwake = false;

    void Awake() override {
        ++awakes;
        // The count test proves plain fields are set too, so a probe passes only when its JSON
        // says 5. The empty test must stand before back(), which is undefined on an empty vector;
        // a null last element also fails.
        sawEverythingAtAwake = other && anchor && peer && count == 5 && !list.empty() && list.back();
    }
    void OnDestroy() override { ++destroys; }
    void Click() { ++clicks; }
    void Pick(int v) { lastArg = v; }
};

}  // namespace

// The strings are the keys and handler names used in the JSON below, so renaming one here breaks
// those descriptions. Handlers come in two shapes: Click takes no argument and Pick takes an int,
// which is why "LoaderProbe.Pick(3)" binds while "LoaderProbe.Click(3)" is an error.
FR_REGISTER(LoaderProbe) {
    t.field("count", &LoaderProbe::count)
        .field("speed", &LoaderProbe::speed)
        .field("label", &LoaderProbe::label)
        .field("flag", &LoaderProbe::flag)
        .field("offset", &LoaderProbe::offset)
        .field("tint", &LoaderProbe::tint)
        .field("other", &LoaderProbe::other)
        .field("anchor", &LoaderProbe::anchor)
        .field("peer", &LoaderProbe::peer)
        .field("list", &LoaderProbe::list)
        .field("sound", &LoaderProbe::sound)
        .handler("Click", &LoaderProbe::Click)
        .handler("Pick", &LoaderProbe::Pick);
}

namespace {

class Loading : public DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        // The description in kGood names this file in an asset field, and a path to a file that
        // does not exist fails the load, as the UnknownAsset case shows. Four bytes are enough,
        // since no test here plays the sound.
        put("sounds/click.wav", "RIFF");
        LoaderProbe::awakes = LoaderProbe::destroys = 0;
    }
};

// Paths in this tree start from its root, whichever object holds them: Grand's "." means Root and
// its "Child" is Root's child. The events show two ways to write bindings, a list of call strings
// and an object with call, arg and target. Both active probes have count 5 and a filled list,
// which sawEverythingAtAwake needs.
const char* kGood = R"J({
  "name": "Root", "tag": "Player", "layer": 5, "position": [10, 20, 1], "rotation": 30, "scale": 2,
  "components": [{"type": "LoaderProbe", "count": 5, "speed": 1.5, "label": "hi", "flag": true,
                  "offset": [1, 2, 3], "tint": "#ff000080", "sound": "sounds/click.wav",
                  "other": "Child", "anchor": "Child/Grand", "peer": "Child/Grand", "list": ["Child", "."]}],
  "children": [
    {"name": "Child", "children": [
      {"name": "Grand", "components": [{"type": "LoaderProbe", "count": 5, "other": ".", "anchor": ".",
                                        "peer": ".", "list": ["Child"]}],
       "events": {"click": ["LoaderProbe.Click", "LoaderProbe.Pick(3)"],
                  "down": {"call": "LoaderProbe.Pick", "arg": 9, "target": "."}}}]},
    {"name": "Sleeper", "active": false, "components": [{"type": "LoaderProbe", "enabled": false}]}
  ]
})J";

TEST_F(Loading, BuildsTheTreeWithFieldsReferencesAndBindings) {
    put("prefabs/Good.json", kGood);
    LogCapture log;
    // The resource name differs from the file name: the folder is lower-cased and ".json" added,
    // so "Prefabs/Good" reads prefabs/Good.json.
    GameObject* root = Resources::Instantiate("Prefabs/Good");
    ASSERT_NE(root, nullptr) << ::testing::PrintToString(log.lines);
    EXPECT_TRUE(log.lines.empty());

    EXPECT_EQ(root->tag, "Player");
    EXPECT_EQ(root->layer, 5);
    EXPECT_EQ(root->transform().localPosition(), (Vec3{10, 20, 1}));
    EXPECT_FLOAT_EQ(root->transform().localRotation(), 30);
    // A single number for scale applies to x and y and leaves z at 1.
    EXPECT_EQ(root->transform().localScale(), (Vec3{2, 2, 1}));

    GameObject* child = root->Find("Child");
    GameObject* grand = root->Find("Child/Grand");
    GameObject* sleeper = root->Find("Sleeper");
    ASSERT_TRUE(child && grand && sleeper);
    auto* rp = root->GetComponent<LoaderProbe>();
    auto* gp = grand->GetComponent<LoaderProbe>();
    ASSERT_TRUE(rp && gp);
    EXPECT_EQ(rp->count, 5);
    EXPECT_FLOAT_EQ(rp->speed, 1.5f);
    EXPECT_EQ(rp->label, "hi");
    EXPECT_TRUE(rp->flag);
    EXPECT_EQ(rp->offset, (Vec3{1, 2, 3}));
    // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, and 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(rp->tint.a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(rp->sound.path, "sounds/click.wav");
    EXPECT_EQ(rp->other, child);
    EXPECT_EQ(rp->anchor, &grand->transform());
    EXPECT_EQ(rp->peer, gp);
    // List order follows the JSON: "Child" first, then "." for the root itself.
    EXPECT_EQ(rp->list, (std::vector<GameObject*>{child, root}));
    // The probe sits on Grand, yet its "." resolves to the top of the description and not to
    // Grand.
    EXPECT_EQ(gp->other, root);

    // Awake ran once per active component, after every reference was set.
    EXPECT_EQ(LoaderProbe::awakes, 2);
    EXPECT_TRUE(rp->sawEverythingAtAwake);
    EXPECT_TRUE(gp->sawEverythingAtAwake);
    // Three probes were built but two woke: Sleeper's object is inactive, so its Awake has not
    // run. It can still be found by path and its component read.
    EXPECT_FALSE(sleeper->activeSelf());
    EXPECT_FALSE(sleeper->GetComponent<LoaderProbe>()->enabled());

    ASSERT_TRUE(grand->HasBinding("click"));
    // One event runs both calls of its list: Click raises the counter and Pick(3) stores the
    // argument. With no target given, they reach the probe on Grand itself.
    grand->Invoke("click");
    EXPECT_EQ(gp->clicks, 1);
    EXPECT_EQ(gp->lastArg, 3);
    // This binding has target ".", so the 9 goes to Root's probe although Grand has one of its
    // own.
    grand->Invoke("down");
    EXPECT_EQ(rp->lastArg, 9) << "a target path picks the component";
    EXPECT_FALSE(grand->HasBinding("drag"));
}

TEST_F(Loading, BindingsReachTheNearestComponentAboveAndEndWithIt) {
    // Button carries no LoaderProbe, so the handler has to be found on its parent Panel. The
    // binding is a bare string here, the short form of a one-entry list.
    put("prefabs/Up.json", R"J({"name": "Panel", "components": [{"type": "LoaderProbe"}],
        "children": [{"name": "Button", "events": {"click": "LoaderProbe.Pick(4)"}}]})J");
    GameObject* root = Resources::Instantiate("Prefabs/Up");
    ASSERT_NE(root, nullptr);
    auto* p = root->GetComponent<LoaderProbe>();
    root->Find("Button")->Invoke("click");
    EXPECT_EQ(p->lastArg, 4);
    Destroy(p);
    // A frame passes so that the destruction is carried out before the next click. After this p
    // may dangle and must not be read.
    steps(1);
    root->Find("Button")->Invoke("click");  // the handler's component is gone: nothing happens
}

TEST_F(Loading, InstantiatesUnderAParentAndNestsPrefabs) {
    put("prefabs/Leaf.json", R"J({"name": "Leaf", "components": [{"type": "LoaderProbe", "count": 2}]})J");
    // Keys beside "prefab" override the prefab's own: the first instance gets a new name and
    // position, the second keeps the name Leaf. A position of two numbers leaves z at 0.
    put("prefabs/Tree.json", R"J({"name": "Tree", "children": [{"prefab": "Prefabs/Leaf", "name": "Renamed",
        "position": [5, 0]}, {"prefab": "Prefabs/Leaf"}]})J");
    GameObject* holder = GameObject::Create("Holder");
    GameObject* tree = Resources::Instantiate("Prefabs/Tree", &holder->transform());
    ASSERT_NE(tree, nullptr);
    // The path includes Holder, so the tree was attached to the given parent and did not become a
    // root.
    EXPECT_EQ(tree->path(), "Holder/Tree");
    ASSERT_NE(tree->Find("Renamed"), nullptr);
    EXPECT_EQ(tree->Find("Renamed")->transform().localPosition(), (Vec3{5, 0, 0}));
    ASSERT_NE(tree->Find("Leaf"), nullptr);
    EXPECT_EQ(tree->Find("Leaf")->GetComponent<LoaderProbe>()->count, 2);
    // One Awake for each of the two Leaf instances.
    EXPECT_EQ(LoaderProbe::awakes, 2);
}

TEST_F(Loading, SceneFilesBuildEveryRootAndResolveAcrossThem) {
    // A scene has several roots, so its paths begin with a root's name: "UI/Hand" and even "Logic"
    // for the probe's own object. In a prefab the path starts below the single root. Hand is
    // inactive and must still resolve.
    Json scene = Json::parse(R"J({"objects": [
        {"name": "UI", "children": [{"name": "Hand", "active": false}]},
        {"name": "Logic", "components": [{"type": "LoaderProbe", "count": 5, "other": "UI/Hand",
           "anchor": "UI", "peer": "Logic", "list": ["UI"]}]}]})J");
    ASSERT_TRUE(Loader::BuildScene(scene, "scenes/Test.json"));
    auto* p = World::get().FindRoot("Logic")->GetComponent<LoaderProbe>();
    EXPECT_EQ(p->other, World::get().FindRoot("UI")->Find("Hand"));
    EXPECT_TRUE(p->sawEverythingAtAwake);
}

TEST_F(Loading, AFailedSceneLeavesNoRoot) {
    LogCapture log;
    // The first object is valid and the second has a string for its layer, so the test shows that
    // a late error also discards the roots before it.
    Json scene = Json::parse(R"J({"objects": [{"name": "Fine"}, {"name": "Broken", "layer": "x"}]})J");
    EXPECT_FALSE(Loader::BuildScene(scene, "scenes/Test.json"));
    EXPECT_TRUE(World::get().roots().empty());
    ASSERT_EQ(log.errors().size(), 1u);
    // The line reads file, object path, field, joined by ": ". The file part is the name passed to
    // BuildScene; nothing is read from disk under that name.
    EXPECT_NE(log.errors()[0].find("scenes/Test.json: Broken: layer"), std::string::npos) << log.errors()[0];
}

struct BadCase {
    // Becomes the test's name suffix, so it must be unique in the table and contain no spaces or
    // punctuation.
    const char* name;
    const char* json;
    std::vector<std::string> mentions;  // pieces the error line must name
};

class BadDescription : public Loading, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadDescription, FailsWithOneLineAndLeavesNothing) {
    // Broken on purpose: count is a string. The BrokenPrefab case nests this file and expects the
    // error to name it, not the outer file; no other case refers to it.
    put("prefabs/Leaf.json", R"J({"name": "Leaf", "components": [{"type": "LoaderProbe", "count": "two"}]})J");
    put("prefabs/Case.json", GetParam().json);
    // Created before the load so that a failure under a parent can be checked. It is the one root
    // that may remain at the end.
    GameObject* holder = GameObject::Create("Holder");
    LogCapture log;
    EXPECT_EQ(Resources::Instantiate("Prefabs/Case", &holder->transform()), nullptr);
    // Counts lines of every level, so an extra warning fails the test just as a second error
    // would.
    ASSERT_EQ(log.lines.size(), 1u) << ::testing::PrintToString(log.lines);
    const std::string& line = log.lines[0];
    // rfind with position 0 can match only at the start, which makes this a "starts with" test.
    EXPECT_EQ(line.rfind("error: ", 0), 0u) << line;
    for (auto& m : GetParam().mentions) EXPECT_NE(line.find(m), std::string::npos) << "missing \"" << m << "\" in " << line;

    EXPECT_EQ(holder->transform().childCount(), 0);
    // A frame runs so that an Awake or a destruction put off until later would show up in the
    // checks below.
    steps(1);
    EXPECT_EQ(World::get().roots().size(), 1u);
    EXPECT_EQ(LoaderProbe::awakes, 0) << "nothing of a failed load wakes";
    // Even components that were already built, such as A's probe in FailureAfterGoodSiblings, get
    // no OnDestroy, because they never woke.
    EXPECT_EQ(LoaderProbe::destroys, 0);
}

// The file as the error line spells it, with a lower-case folder, while the test asks for
// "Prefabs/Case".
const char* kPrefab = "prefabs/Case.json";

// The mentions pin down how a place is written: objects by path from the root ("Root/Kid"), fields
// as type and field ("LoaderProbe.count"), list entries with a zero-based index
// ("LoaderProbe.list[1]" is "Gone", the second entry), and events as "events.click".
// IntFieldOutOfRange uses 4294967297, which is 2^32 + 1: cut down to 32 bits it would become a
// harmless-looking 1, so the range has to be checked before the conversion. A new kind of error
// needs one more entry here, with a name of its own.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BadDescription,
    ::testing::Values(
        BadCase{"InvalidJson",
                R"J({"name": "Root", "children": [)", {kPrefab, "JSON"}},
    BadCase{"NotAnObject", R"([1, 2])J",
                {kPrefab}},
        BadCase{"UnknownType",
                R"J({"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Nope"}]}]})J",
                {kPrefab, "Root/Kid", "components", "Nope"}},
        BadCase{"ComponentWithoutType", R"J({"name": "Root", "components": [{"count": 1}]})J", {kPrefab, "Root", "components"}},
        BadCase{"UnknownComponentField",
                R"J({"name": "Root", "components": [{"type": "LoaderProbe", "colour": 1}]})J",
                {kPrefab, "Root", "LoaderProbe.colour"}},
        BadCase{"UnknownObjectField",
                R"J({"name": "Root", "children": [{"name": "Kid", "colour": "red"}]})J",
                {kPrefab, "Root/Kid", "colour"}},
        BadCase{"UnknownHandler",
                R"J({"name": "Root", "components": [{"type": "LoaderProbe"}],
            "events": {"click": "LoaderProbe.Nope"}})J",
                {kPrefab, "Root", "events.click", "LoaderProbe.Nope"}},
        BadCase{"HandlerOfUnknownType",
                R"J({"name": "Root", "events": {"click": "Ghost.Click"}})J",
                {kPrefab, "Root", "events.click", "Ghost"}},
        BadCase{"HandlerWithoutItsComponent",
                R"J({"name": "Root", "events": {"click": "LoaderProbe.Click"}})J",
                {kPrefab, "Root", "events.click", "LoaderProbe"}},
        BadCase{"HandlerArgumentItDoesNotTake",
                R"J({"name": "Root", "components": [{"type": "LoaderProbe"}],
            "events": {"click": "LoaderProbe.Click(3)"}})J",
                {kPrefab, "Root", "events.click"}},
        BadCase{"HandlerArgumentNotANumber",
                R"J({"name": "Root", "components": [{"type": "LoaderProbe"}],
            "events": {"click": "LoaderProbe.Pick(x)"}})J",
                {kPrefab, "Root", "events.click"}},
        BadCase{
            "UnknownEvent", R"J({"name": "Root", "events": {"hover": "LoaderProbe.Click"}})J", {kPrefab, "Root", "events.hover"}},
        BadCase{"UnknownPath",
                R"J({"name": "Root", "children": [{"name": "Kid", "components": [
            {"type": "LoaderProbe", "other": "Missing/Thing"}]}]})J",
                {kPrefab, "Root/Kid", "LoaderProbe.other", "Missing/Thing"}},
        BadCase{"UnknownPathInAList",
                R"J({"name": "Root", "components": [{"type": "LoaderProbe", "list": [".", "Gone"]}]})J",
                {kPrefab, "Root", "LoaderProbe.list[1]", "Gone"}},
        BadCase{"ReferenceWithoutTheComponent",
                R"J({"name": "Root", "children": [{"name": "Plain"}],
            "components": [{"type": "LoaderProbe", "peer": "Plain"}]})J",
                {kPrefab, "Root", "LoaderProbe.peer"}},
        BadCase{"UnknownAsset",
                R"J({"name": "Root", "components": [{"type": "LoaderProbe", "sound": "sounds/none.wav"}]})J",
                {kPrefab, "Root", "LoaderProbe.sound", "sounds/none.wav"}},
        BadCase{"AssetOutsideTheDataDir",
                R"J({"name": "Root", "components": [{"type": "LoaderProbe", "sound": "../x.wav"}]})J",
                {kPrefab, "Root", "LoaderProbe.sound"}},
        BadCase{"IntFieldGivenAString",
                R"J({"name": "Root", "components": [{"type": "LoaderProbe", "count": "five"}]})J",
                {kPrefab, "Root", "LoaderProbe.count"}},
        BadCase{"IntFieldOutOfRange",
                R"J({"name": "Root", "components": [{"type": "LoaderProbe", "count": 4294967297}]})J",
                {kPrefab, "Root", "LoaderProbe.count"}},
        BadCase{"IntFieldGivenAFraction",
                R"J({"name": "Root", "components": [{"type": "LoaderProbe", "count": 1.5}]})J",
                {kPrefab, "Root", "LoaderProbe.count"}},
        BadCase{"VectorWithAString",
                R"J({"name": "Root", "components": [{"type": "LoaderProbe", "offset": [1, "a"]}]})J",
                {kPrefab, "Root", "LoaderProbe.offset"}},
        BadCase{"BadColour",
                R"J({"name": "Root", "components": [{"type": "LoaderProbe", "tint": "#zz0000"}]})J",
                {kPrefab, "Root", "LoaderProbe.tint"}},
        BadCase{"PositionNotAVector",
                R"J({"name": "Root", "children": [{"name": "Kid", "position": "here"}]})J",
                {kPrefab, "Root/Kid", "position"}},
        BadCase{"ActiveNotABoolean", R"J({"name": "Root", "active": "yes"})J", {kPrefab, "Root", "active"}},
        BadCase{"NameNotAString", R"J({"name": "Root", "children": [{"name": 5}]})J", {kPrefab, "Root", "name"}},
        BadCase{"ChildrenNotAList", R"J({"name": "Root", "children": {"name": "Kid"}})J", {kPrefab, "Root", "children"}},
        BadCase{"RectWithUnknownKey",
                R"J({"name": "Root", "rect": {"size": [1, 2], "colour": 3}})J",
                {kPrefab, "Root", "rect.colour"}},
        BadCase{"UnknownPrefab",
                R"J({"name": "Root", "children": [{"name": "Kid", "prefab": "Prefabs/Nothing"}]})J",
                {kPrefab, "Root/Kid", "prefab", "Prefabs/Nothing"}},
        BadCase{"BrokenPrefab",
                R"J({"name": "Root", "children": [{"name": "Kid", "prefab": "Prefabs/Leaf"}]})J",
                {"prefabs/Leaf.json", "LoaderProbe.count"}},
        BadCase{"FailureAfterGoodSiblings",
                R"J({"name": "Root", "children": [
            {"name": "A", "components": [{"type": "LoaderProbe"}]},
            {"name": "B", "components": [{"type": "LoaderProbe", "other": "Nowhere"}]}]})J",
                {kPrefab, "Root/B", "LoaderProbe.other"}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Loading, MissingResourceIsOneLine) {
    LogCapture log;
    EXPECT_EQ(Resources::Instantiate("Levels/Level_999"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    // The line must name the file that was looked for, not the resource name that was passed in.
    EXPECT_NE(log.lines[0].find("levels/Level_999.json"), std::string::npos) << log.lines[0];
    // Only the folder's case changes: "Level_2" keeps its capital.
    EXPECT_EQ(Resources::fileOf("Levels/Level_2"), "levels/Level_2.json");
}

}  // namespace
