// Drag levels whose drops, taps and outcomes are rows of their files, built
// from small fixtures of members still to be made, in the real gameplay
// scene (its controller takes the reports): a reversed test against two
// targets (30), the distance from an item's own start and a decoy (64), the
// order of going back and under the home parent (16), a delayed loss (31),
// counted taps decided when a shake pass ends (84); and rows naming what the
// file lacks fail the load by name.
#include <fstream>
#include <sstream>

#include "engine/data/Loader.hpp"
#include "engine/data/Registry.hpp"
#include "engine/platform/RemoteConfig.hpp"
#include "game/levels/drag/DragLevel.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace {

using frtest::steps;

class DropRows : public spinetest::SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        // The scene's services fetch their configuration: from this machine, never an outside host.
        fr::remote::setConfig(fr::remote::makeHttpRemoteConfig("http://127.0.0.1:9/remote-config.json", 200));
        start(3);  // any level: the controller judges the reports
    }
    void TearDown() override {
        SpineTest::TearDown();
        fr::remote::setConfig(nullptr);
    }
    static fr::Json fixture(const std::string& name) {
        std::ifstream in(std::string(FENNRIG_SOURCE_DIR) + "/tests/game/levels/fixtures/" + name + ".json");
        std::stringstream s;
        s << in.rdbuf();
        return fr::Json::parse(s.str());
    }
    // Builds the fixture; `place` puts its objects before the first frame
    // takes the start records.
    bool load(const std::string& name, std::function<void()> place = {}) {
        root = fr::Loader::Instantiate(fixture(name), nullptr, name + ".json");
        level = root ? root->GetComponent<game::DragLevel>() : nullptr;
        if (!level) return false;
        // The controller hears only its live level: the fixture takes its place.
        gc().currentLevelPrefab = root;
        gc().currentLevel = level;
        if (place) place();
        steps(1);
        return true;
    }
    void call(const std::string& handler) {
        const auto* info = fr::Registry::get().find(level->typeName());
        auto it = info->handlers.find(handler);
        ASSERT_NE(it, info->handlers.end()) << level->typeName() << "." << handler;
        it->second.call(level);
    }
    fr::Transform& at(const std::string& path) { return root->Find(path)->transform(); }
    void put(const std::string& path, fr::Vec3 world) { at(path).setPosition(world); }
    bool decided() { return gc().isWin || gc().isLose; }

    fr::GameObject* root = nullptr;
    game::DragLevel* level = nullptr;
};

struct Release {
    const char* near;  // the target the item is dropped beside
    fr::Vec3 offset;   // world units from it
    const char* ends;  // "win", "lose" or "back"
};

class ReversedTest : public DropRows, public ::testing::WithParamInterface<Release> {};

// Level 30: won away from both the spot (>= 0.86) and the pond (>= 1.2);
// nearer the spot is a wrong drop, nearer the pond a loss.
TEST_P(ReversedTest, DecidesByBothDistances) {
    const Release& r = GetParam();
    ASSERT_TRUE(load("Level_30", [this] {
        put("Spot", {0, 0, 0});
        put("Pond", {5, 0, 0});
        put("Item", {-3, 3, 0});
    }));
    put("Item", at(r.near).position() + r.offset);
    call("EndDragItem");
    std::string ends = gc().isWin ? "win" : gc().isLose ? "lose" : "back";
    EXPECT_EQ(ends, r.ends);
    EXPECT_EQ(level->isPlay, ends != "back");
    if (ends == "back") { EXPECT_EQ(at("Item").position(), (fr::Vec3{-3, 3, 0})); }
}

INSTANTIATE_TEST_SUITE_P(Thresholds, ReversedTest,
                         ::testing::Values(Release{"Spot", {0.86f, 0, 0}, "win"}, Release{"Spot", {0.859f, 0, 0}, "back"},
                                           Release{"Pond", {0, 1.199f, 0}, "lose"}, Release{"Pond", {0, 1.2f, 0}, "win"}),
                         [](const auto& c) { return std::string(c.param.near) + std::to_string(c.index) + "_" + c.param.ends; });

TEST_F(DropRows, DistanceFromItsOwnStartAndADecoy) {
    ASSERT_TRUE(load("Level_64", [this] {
        put("Item", {1, 1, 0});
        put("Spot", {-2, -2, 0});
        put("Shelf", {2, 0, 0});
        at("Shelf/Decoy").setLocalPosition({0.5f, 0.25f, 0});
    }));
    put("Shelf/Decoy", at("Spot").position());
    call("EndDragItem1");
    EXPECT_EQ(at("Shelf/Decoy").localPosition(), (fr::Vec3{0.5f, 0.25f, 0})) << "a decoy always comes back";
    EXPECT_FALSE(decided());
    put("Item", {1 + 1.2f, 1, 0});
    call("EndDragItem");
    EXPECT_EQ(at("Item").position(), (fr::Vec3{1, 1, 0})) << "within 1.2 of its start it goes back";
    EXPECT_FALSE(decided());
    put("Item", {1, 1 - 1.21f, 0});
    call("EndDragItem");
    EXPECT_TRUE(gc().isWin);
    fr::Vec3 p = at("Item").position();
    EXPECT_NEAR(p.x, -2, 1e-4);
    EXPECT_NEAR(p.y, -2, 1e-4) << "placed on its spot at once";
}

TEST_F(DropRows, GoingBackAndUnderTheHomeParentInTheRowsOrder) {
    ASSERT_TRUE(load("Level_16", [this] {
        put("Shelf", {1, 2, 0});
        put("Held", {3, 0, 0});
        put("Floor", {-1, -1, 0});
        put("Bed", {10, 10, 0});
        at("Shelf/Doll").setLocalPosition({0.3f, 0.2f, 0});
        at("Shelf/Girl").setLocalPosition({0.4f, -0.1f, 0});
    }));
    fr::GameObject* held = root->Find("Held");
    fr::GameObject* floor = root->Find("Floor");
    fr::Transform& doll = at("Shelf/Doll");
    fr::Transform& girl = at("Shelf/Girl");
    call("DragItem2");
    EXPECT_EQ(doll.parent(), &held->transform()) << "held under the drag parent";
    call("EndDragItem2");
    ASSERT_EQ(doll.parent(), &floor->transform());
    EXPECT_NEAR(doll.localPosition().x, 0.3f, 1e-4) << "under the home parent first, then back to the local start";
    EXPECT_NEAR(doll.localPosition().y, 0.2f, 1e-4);

    call("DragItem3");
    call("EndDragItem3");  // far from the bed: a wrong drop
    ASSERT_EQ(girl.parent(), &floor->transform());
    EXPECT_NEAR(girl.position().x, 3 + 0.4f, 1e-4) << "back to the local start under the drag parent, then moved home";
    EXPECT_NEAR(girl.position().y, -0.1f, 1e-4);
    EXPECT_FALSE(decided());

    girl.setPosition(at("Bed").position() + fr::Vec3{0.86f, 0, 0});
    call("EndDragItem3");
    EXPECT_TRUE(gc().isLose);
    EXPECT_EQ(girl.localScale(), (fr::Vec3{-0.88f, 0.88f, 1}));
}

TEST_F(DropRows, ADelayedLossShowsItsPicturesAtOnce) {
    ASSERT_TRUE(load("Level_31", [this] { put("Bowl", {4, 0, 0}); }));
    put("Cat", at("Bowl").position());
    call("EndDragItem");
    EXPECT_FALSE(root->Find("Cat")->activeSelf());
    EXPECT_TRUE(root->Find("CatGone")->activeSelf());
    EXPECT_FALSE(level->isPlay) << "done only when the loss is reported";
    steps(6);
    EXPECT_FALSE(gc().isLose);
    steps(8);
    EXPECT_TRUE(gc().isLose);
    EXPECT_TRUE(level->isPlay);
}

TEST_F(DropRows, CountedTapsWinOnTheThirdTap) {
    ASSERT_TRUE(load("Level_31"));
    call("TapItem");
    call("TapItem");
    EXPECT_FALSE(decided());
    EXPECT_FALSE(root->Find("Rung")->activeSelf());
    call("TapItem");
    EXPECT_TRUE(gc().isWin);
    EXPECT_TRUE(root->Find("Rung")->activeSelf());
}

TEST_F(DropRows, CountedTapsDecidedWhenAShakePassEnds) {
    ASSERT_TRUE(load("Level_84"));
    for (int i = 0; i < 3; ++i) call("TapItem");
    EXPECT_FALSE(decided()) << "the third tap waits for a shake pass";
    steps(30);  // a pass is 0.45 s
    EXPECT_TRUE(gc().isWin);
    EXPECT_FALSE(root->Find("Jar")->activeSelf());
    EXPECT_TRUE(root->Find("Open")->activeSelf());
    call("TapItem1");
    steps(3);
    EXPECT_EQ(at("Girl").localRotation(), 0.0f) << "once done, taps shake nothing";
}

TEST_F(DropRows, RowsNamingWhatTheFileLacksFailTheLoadByName) {
    struct Case {
        std::function<void(fr::Json&)> change;
        const char* mentions;
    };
    const Case cases[] = {
        {[](fr::Json& c) { c.erase("Pos1"); }, "Level_30: Level_30.Pos1: required, but not set"},
        {[](fr::Json& c) { c["drops"][0]["rules"][1]["if"]["from"] = "Pos9"; },
         "Level_30.drops[0].rules[1].if.from: \"Pos9\" is not a field of the level"},
        {[](fr::Json& c) { c["drops"][0]["decoy"] = true; }, "Level_30.drops[0].rules: a decoy has no rules"},
        {[](fr::Json& c) { c["drops"][0]["n"] = 9; }, "Level_30.drops[0].n: no handler DragItem9"},
        {[](fr::Json& c) {
             c["rope"] = {{"result", "win"}};
         },
         "components: a level with a rope needs a Swipe"},
        {[](fr::Json& c) { c["taps"] = fr::Json::parse(R"([{"result": "back"}])"); },
         "Level_30.taps[0].result: only a dropped item"},
        {[](fr::Json& c) { c["drops"][0]["rules"][0]["if"][0]["near"] = 1; },
         "Level_30.drops[0].rules[0].if[0].near: unknown field"},
    };
    for (const Case& k : cases) {
        fr::Json doc = fixture("Level_30");
        k.change(doc["components"][0]);
        frtest::LogCapture log;
        EXPECT_EQ(fr::Loader::Instantiate(doc, nullptr, "levels/Level_30.json"), nullptr) << k.mentions;
        std::vector<std::string> lines;  // the services may log errors of their own meanwhile
        for (auto& e : log.errors())
            if (e.find("levels/Level_30.json") != std::string::npos) lines.push_back(e);
        ASSERT_EQ(lines.size(), 1u) << k.mentions;
        EXPECT_NE(lines[0].find(k.mentions), std::string::npos) << lines[0];
    }
}

}  // namespace
