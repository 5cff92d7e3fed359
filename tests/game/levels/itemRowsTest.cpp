// Item levels whose items are rows of their files, built from small fixtures
// of members still to be made: an item that waits for another's move to
// start or end (42, 75), for the drag only (61), one item with two stops
// (85), a counted tap that dims another badge (92), a collider switched off
// for a second (13); level 51 as it ships, whose bridge works the same by
// tap and by drag, and the one click while items slide; and rows that cannot
// work fail the load by name.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/data/Loader.hpp"
#include "engine/data/Registry.hpp"
#include "engine/data/Resources.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/levels/item/ItemLevel.hpp"
#include "tests/engine/core/CoreTest.hpp"

namespace {

using frtest::steps;

class ItemRows : public frtest::CoreTest {
protected:
    static fr::Json fixture(const std::string& name) {
        std::ifstream in(std::string(FENNRIG_SOURCE_DIR) + "/tests/game/levels/fixtures/" + name + ".json");
        std::stringstream s;
        s << in.rdbuf();
        return fr::Json::parse(s.str());
    }
    game::ItemLevel& load(const std::string& name) {
        return adopt(fr::Loader::Instantiate(fixture(name), nullptr, name + ".json"), name);
    }
    // A level file as it ships, under assets/levels.
    game::ItemLevel& loadLevel(const std::string& name) {
        fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");  // its prefabs
        return adopt(fr::Resources::Instantiate("Levels/" + name), name);
    }
    game::ItemLevel& adopt(fr::GameObject* loaded, const std::string& name) {
        root = loaded;
        EXPECT_NE(root, nullptr) << name;
        level = root ? root->GetComponent<game::ItemLevel>() : nullptr;
        EXPECT_NE(level, nullptr);
        steps(1);
        return *level;
    }
    // Runs a handler the level registers, as a bound event would.
    void call(const std::string& handler) {
        const auto* info = fr::Registry::get().find(level->typeName());
        ASSERT_NE(info, nullptr);
        auto it = info->handlers.find(handler);
        ASSERT_NE(it, info->handlers.end()) << level->typeName() << "." << handler;
        it->second.call(level);
    }
    fr::GameObject* at(const std::string& path) { return root->Find(path); }
    // The item stands at its target (the slide's axis is enough).
    bool arrived(const std::string& item, const std::string& target) {
        fr::Vec3 a = at(item)->transform().position(), b = at(target)->transform().position();
        return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
    }
    bool still(const std::string& item) { return at(item)->transform().position() == fr::Vec3{}; }
    static constexpr int kSlide = 25;  // frames: a 0.35 s move is over

    fr::GameObject* root = nullptr;
    game::ItemLevel* level = nullptr;
};

TEST_F(ItemRows, AnItemWaitsForTheMoveItNeedsToStart) {
    load("Level_42");
    call("TapItem3");
    steps(kSlide);
    EXPECT_TRUE(still("Item3")) << "item 3 does nothing before item 1 moved";
    call("TapItem1");
    EXPECT_FALSE(at("Im1")->activeSelf()) << "the move's start switches the pictures at once";
    EXPECT_TRUE(at("Im2")->activeSelf());
    call("TapItem3");  // item 1 is still sliding: started is enough
    steps(kSlide);
    EXPECT_TRUE(arrived("Item3", "Pos3"));
    EXPECT_TRUE(at("Item3")->activeSelf()) << "its end hides nothing";
    EXPECT_FALSE(at("Item1")->activeSelf());
    EXPECT_FALSE(level->isPlaySound) << "the end of a slide clears the click latch";
}

TEST_F(ItemRows, AnItemWaitsForTheMoveItNeedsToEnd) {
    load("Level_75");
    call("TapItem1");
    EXPECT_FALSE(at("Im1")->activeSelf()) << "the tap on item 1 switches the pictures at once";
    call("TapItem3");
    steps(kSlide);
    EXPECT_TRUE(still("Item3")) << "item 1 was still sliding";
    EXPECT_FALSE(at("Item1")->activeSelf());
    call("TapItem3");
    steps(kSlide);
    EXPECT_TRUE(arrived("Item3", "Pos3"));
    EXPECT_FALSE(at("Im2")->activeSelf()) << "item 3's end hides the picture instead of the item";
    EXPECT_TRUE(at("Item3")->activeSelf());
}

TEST_F(ItemRows, ADragOnlyConditionLeavesTheTapFree) {
    load("Level_61");
    level->swipes->swipeLeft = true;
    call("DragItem2");
    steps(kSlide);
    EXPECT_TRUE(still("Item2")) << "the drag waits for item 1";
    call("TapItem2");
    steps(kSlide);
    EXPECT_TRUE(arrived("Item2", "Pos2")) << "the tap does not";
    EXPECT_FALSE(at("Item2/Im")->activeSelf());
    EXPECT_TRUE(at("Item2")->activeSelf());
}

TEST_F(ItemRows, OneItemWithTwoStopsRestsAtEach) {
    load("Level_85");
    auto& swipes = *level->swipes;
    swipes.swipeDown = true;
    call("DragItem21");
    steps(kSlide);
    EXPECT_TRUE(still("Item2")) << "the up stop ignores a down drag";
    swipes.swipeUp = true;
    call("DragItem21");
    steps(kSlide);
    EXPECT_TRUE(arrived("Item2", "Pos21"));
    EXPECT_TRUE(at("Item2")->activeSelf()) << "a stop keeps the item";
    EXPECT_TRUE(at("Im2")->activeSelf());
    EXPECT_FALSE(at("Im1")->activeSelf());
    EXPECT_NEAR(at("Badge2")->GetComponent<fr::Image>()->alpha(), 0.35f, 1e-3);
    EXPECT_TRUE(at("Arrow2")->activeSelf());
    call("TapItem22");
    steps(kSlide);
    EXPECT_TRUE(arrived("Item2", "Pos22"));
    EXPECT_TRUE(at("Im1")->activeSelf());
    EXPECT_FALSE(at("Im2")->activeSelf());
}

TEST_F(ItemRows, ACountedTapDimsAnotherBadgeFromItsSecondCallOn) {
    load("Level_92");
    auto alpha = [this](const std::string& p) { return at(p)->GetComponent<fr::Graphic>()->alpha(); };
    call("TapItem1");
    steps(20);
    EXPECT_NEAR(alpha("Badge1"), 0.35f, 1e-3);
    EXPECT_NEAR(alpha("Badge1/Text1"), 0.35f, 1e-3);
    EXPECT_FLOAT_EQ(alpha("Badge6"), 1.0f);
    EXPECT_TRUE(at("Arrow1")->activeSelf());
    level->isPlay = true;
    call("TapItem1");  // ignored, and not counted
    steps(20);
    EXPECT_FLOAT_EQ(alpha("Badge6"), 1.0f);
    level->isPlay = false;
    call("TapItem1");
    steps(20);
    EXPECT_NEAR(alpha("Badge6"), 0.35f, 1e-3);
    EXPECT_NEAR(alpha("Badge6/Text6"), 0.35f, 1e-3);
}

TEST_F(ItemRows, AMoveSwitchesAColliderOffForASecond) {
    load("Level_13");
    auto* box = at("Obj")->GetComponent<fr::Collider2D>();
    call("TapItem2");
    EXPECT_FALSE(box->enabled());
    steps(55);
    EXPECT_FALSE(box->enabled());
    steps(10);
    EXPECT_TRUE(box->enabled());
}

// Level 51's bridge switches on the same helpers (the turn before the left
// pit, the fall trigger) whether it is tapped or dragged, so a player who
// drags can still win; the bridge stays, its warning sign goes at the end.
TEST_F(ItemRows, TheBridgeOfLevel51WorksTheSameByTapAndByDrag) {
    for (bool byTap : {true, false}) {
        SCOPED_TRACE(byTap ? "tap" : "drag");
        loadLevel("Level_51");
        ASSERT_FALSE(at("dropMan")->activeSelf());
        ASSERT_FALSE(at("TriggerMan")->activeSelf());
        if (byTap) {
            call("TapItem1");
        } else {
            level->swipes->swipeLeft = true;
            call("DragItem1");
        }
        EXPECT_TRUE(at("dropMan")->activeSelf());
        EXPECT_TRUE(at("TriggerMan")->activeSelf());
        steps(45);  // the bridge slides for 0.65 s
        EXPECT_TRUE(arrived("Bridge", "BridgeIn"));
        EXPECT_TRUE(at("Bridge")->activeSelf()) << "the bridge stays over the pit";
        EXPECT_FALSE(at("Im")->activeSelf());
        fr::Destroy(root);
        steps(1);
    }
}

// The click is one per level while anything slides: a second item moved
// during the first one's slide finds the latch set, and the latch clears once
// a slide ends, so a later move clicks again.
TEST_F(ItemRows, TheClickPlaysOnceWhileItemsSlide) {
    loadLevel("Level_51");
    call("TapItem1");
    EXPECT_TRUE(level->isPlaySound);
    steps(5);
    call("TapItem2");  // the bridge is still sliding
    EXPECT_TRUE(level->isPlaySound);
    steps(kSlide);
    EXPECT_FALSE(level->isPlaySound) << "a slide that ended clears the latch";
    EXPECT_FALSE(at("LedgeEnd")->activeSelf());
}

TEST_F(ItemRows, RowsThatCannotWorkFailTheLoadByName) {
    struct Case {
        const char* change;
        const char* mentions;
    };
    const Case cases[] = {
        {R"({"n": 1, "item": "Item1", "slide": "x", "dirs": "left"})", "Level_42.items[0].to: required, but not set"},
        {R"({"n": 7, "item": "Item1", "to": "Pos1", "dirs": "left"})", "Level_42.items[0].n: no handler TapItem7"},
        {R"({"n": 1, "item": "Item1", "to": "Pos1"})", "Level_42.items[0].dirs: a row moved by a drag needs its directions"},
        {R"({"n": 1, "item": "Item1", "to": "Pos1", "dirs": "sideways"})", "Level_42.items[0].dirs: expected one of"},
        {R"({"n": 1, "item": "Item1", "to": "Nowhere", "dirs": "left"})", "Level_42.items[0].to: unknown path \"Nowhere\""},
        {R"({"n": 1, "item": "Item1", "to": "Pos1", "dirs": "left", "needs": {"n": 4}})",
         "Level_42.items[0].needs.n: no row numbered 4"},
        {R"({"n": 1, "item": "Item1", "to": "Pos1", "dirs": "left", "onEnd": {"hides": []}})",
         "Level_42.items[0].onEnd.hides: unknown field"},
    };
    for (const Case& c : cases) {
        fr::Json doc = fixture("Level_42");
        doc["components"][0]["items"] = fr::Json::array({fr::Json::parse(c.change)});
        frtest::LogCapture log;
        EXPECT_EQ(fr::Loader::Instantiate(doc, nullptr, "levels/Level_42.json"), nullptr) << c.change;
        ASSERT_EQ(log.errors().size(), 1u) << c.change;
        EXPECT_NE(log.errors()[0].find("levels/Level_42.json: Level_42"), std::string::npos) << log.errors()[0];
        EXPECT_NE(log.errors()[0].find(c.mentions), std::string::npos) << log.errors()[0];
    }
}

}  // namespace
