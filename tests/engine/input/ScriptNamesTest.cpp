// Scripted input that names its points: "@Path" points and traces are
// asked of the installed resolver when their event starts, and a name that
// does not resolve stops the script with one error line.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "tests/engine/core/CoreTest.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace fr {
namespace {

// Checks scripts that refer to points by name instead of by coordinates. The fixture installs two
// lookups, one from an object name to a point and one from a trace name to a list of points, both
// answering from its own members, so a test can move or remove a target while a script runs.
// Loading checks only the form of a name; the lookup happens when the event starts, and a failure
// there stops the script. The player and its lookups are shared by all tests, so each test has to
// put the earlier lookups back.
class ScriptNamesTest : public ::testing::Test {
protected:
    test::UiScene scene;
    ScriptedInput& script = ScriptedInput::instance();
    std::map<std::string, Vec2> objects;
    std::vector<Vec2> dots;
    // Counts object lookups only; asking for a trace does not raise it.
    int asked = 0;
    ScriptTargets saved;

    void SetUp() override {
        // Installing new lookups returns the ones in place before, which are kept for TearDown.
        saved = ScriptedInput::setTargets({
            [this](const std::string& path) -> std::optional<Vec2> {
                ++asked;
                auto it = objects.find(path);
                // An empty result means that the name is unknown, which is different from a point
                // at (0, 0).
                if (it == objects.end()) return std::nullopt;
                return it->second;
            },
            [this](const std::string& name) -> std::optional<std::vector<Vec2>> {
                if (name != "dots") return std::nullopt;
                return dots;
            },
        });
    }
    void TearDown() override {
        // The script is stopped before the lookups are swapped. The installed ones point into this
        // fixture and must not stay behind when it is destroyed.
        script.stop();
        ScriptedInput::setTargets(saved);
    }
    void play(const std::string& json) {
        ASSERT_TRUE(script.load(Json::parse(json), "named.json"));
        script.play(Time::time());
    }
    // The first finger's position on each of the next frames while it is down.
    std::vector<Vec2> follow(int frames) {
        std::vector<Vec2> out;
        for (int f = 0; f < frames; ++f) {
            test::UiScene::frame();
            // Frames without a finger add nothing, so the result can be shorter than the number of
            // frames asked for.
            if (Input::touchCount() > 0) out.push_back(Input::GetTouch(0).position);
        }
        return out;
    }
};

TEST_F(ScriptNamesTest, AnObjectIsLookedUpWhenItsEventStartsNotWhenTheScriptLoads) {
    objects["Pot"] = {100, 100};
    objects["Shelf"] = {500, 900};
    // The drag is due at 0.5 s, frame 30, and the pot is moved after frame 10. A position taken at
    // load time would start the path at (100, 100).
    play(R"({"events": [{"at": 0.5, "drag": ["@Pot", [300, 300], "@Shelf"], "duration": 0.3}]})");
    EXPECT_EQ(asked, 0);
    test::UiScene::frame(10);
    objects["Pot"] = {120, 640};  // it moved before the drag began
    // Covers frames 11 to 50; the drag lasts 0.3 s, 18 frames from frame 30, so it ends inside
    // this window.
    std::vector<Vec2> path = follow(40);
    ASSERT_GE(path.size(), 10u);
    EXPECT_EQ(path.front(), (Vec2{120, 640}));
    EXPECT_EQ(path.back(), (Vec2{500, 900}));
    EXPECT_EQ(asked, 2);  // once each, when the drag started
    EXPECT_TRUE(script.isFinished());
    EXPECT_FALSE(script.failed());
}

TEST_F(ScriptNamesTest, TapsFingerStepsAndPinchCentresTakeNamesToo) {
    objects["Button"] = {600, 200};
    objects["Picture"] = {360, 700};
    // Frames come every 1/60 s: the events start on frames 1, 12, 18 and 30.
    play(R"({"events": [{"at": 0, "tap": "@Button"},
                        {"at": 0.19, "down": "@Picture", "finger": 2}, {"at": 0.29, "up": "@Button", "finger": 2},
                        {"at": 0.49, "pinch": {"center": "@Picture", "from": 100, "to": 300, "duration": 0.2}}]})");
    test::UiScene::frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{600, 200}));
    // Now on frame 13. The tap went down on frame 1 and up on frame 2, so the one touch left is
    // finger 2, down since frame 12.
    test::UiScene::frame(12);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{360, 700}));
    test::UiScene::frame(5);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // A named release has its own lookup: the finger went down on the picture and ends on the
    // button.
    EXPECT_EQ(Input::GetTouch(0).position, (Vec2{600, 200}));
    test::UiScene::frame(12);
    ASSERT_EQ(Input::touchCount(), 2);
    Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
    EXPECT_FLOAT_EQ((a.position.x + b.position.x) / 2, 360);
    EXPECT_FLOAT_EQ(a.position.y, 700);
    // Not a distance but a signed difference, so it also fixes that touch 0 is the left finger.
    EXPECT_FLOAT_EQ(b.position.x - a.position.x, 100);
}

TEST_F(ScriptNamesTest, ATraceDragsThroughItsPointsInOrder) {
    // Two legs of 200 px in 0.4 s give 1000 px/s, the speed checked for each step at the end.
    dots = {{100, 500}, {300, 500}, {300, 700}};
    play(R"({"events": [{"at": 0, "trace": "dots", "duration": 0.4}]})");
    std::vector<Vec2> path = follow(40);
    ASSERT_GE(path.size(), 20u);
    EXPECT_EQ(path.front(), (Vec2{100, 500}));
    EXPECT_EQ(path.back(), (Vec2{300, 700}));
    bool corner = false;  // it turns at the middle dot
    // 17 px is just over one frame's travel of 16.7 px, so a frame falls within reach of the
    // corner even if none hits it exactly. A straight line from first to last dot would pass x =
    // 300 only near y = 700.
    for (Vec2 p : path) corner = corner || (std::abs(p.x - 300) < 0.5f && std::abs(p.y - 500) < 17);
    EXPECT_TRUE(corner);
    // Skips the first and last steps, which may cover only part of a frame.
    for (size_t i = 2; i + 1 < path.size(); ++i)
        EXPECT_NEAR(Vec2::distance(path[i - 1], path[i]), 1000.0f / 60, 0.5f) << "step " << i;
}

TEST_F(ScriptNamesTest, ANameThatDoesNotResolveStopsTheScriptWithOneErrorLine) {
    struct Case {
        const char* json;
        const char* name;
        int event;
    };
    // Covers an unknown object inside a drag, an unknown path in a tap, a trace that is found but
    // has a single dot, and a trace that is not found.
    const Case cases[] = {
        {R"({"events": [{"at": 0, "down": [10, 10]}, {"at": 0.1, "drag": [[5, 5], "@Lid"], "duration": 0.2},
                        {"at": 0.5, "tap": [10, 10]}]})",
         "\"@Lid\"", 1},
        {R"({"events": [{"at": 0, "down": [10, 10]}, {"at": 0.1, "tap": "@/Canvas/Nothing"}]})", "\"@/Canvas/Nothing\"", 1},
        {R"({"events": [{"at": 0, "down": [10, 10]}, {"at": 0.1, "trace": "dots", "duration": 1}]})", "trace \"dots\"", 1},
        {R"({"events": [{"at": 0, "down": [10, 10]}, {"at": 0.1, "trace": "stars", "duration": 1}]})", "trace \"stars\"", 1},
    };
    dots = {{1, 1}};  // one dot is no path
    for (auto& c : cases) {
        SCOPED_TRACE(c.json);
        frtest::LogCapture log;
        play(c.json);
        // Three frames are 0.05 s, still ahead of the named event at 0.1 s, so the finger from
        // event 0 is down and nothing has failed yet.
        test::UiScene::frame(3);
        EXPECT_EQ(Input::touchCount(), 1);  // the raw finger is down
        // Thirteen frames are about 0.22 s, past the named event but before the tap at 0.5 s in
        // the first case.
        test::UiScene::frame(10);
        auto errors = log.errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("named.json"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("event " + std::to_string(c.event)), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.name), std::string::npos) << errors[0];
        EXPECT_TRUE(script.failed());
        EXPECT_TRUE(script.isFinished());
        EXPECT_FALSE(script.isPlaying());
        test::UiScene::frame(40);
        EXPECT_EQ(Input::touchCount(), 0) << "the script's fingers are lifted and nothing after the name plays";
        // The failure is reported once and not again on each later frame.
        EXPECT_EQ(log.errors().size(), 1u);
    }
    // Loading or replaying starts clean again.
    objects["Lid"] = {50, 50};
    play(R"({"events": [{"at": 0, "tap": "@Lid"}]})");
    // Read before any frame has run: loading and starting a script is enough to clear the failure
    // of the last one.
    EXPECT_FALSE(script.failed());
}

TEST_F(ScriptNamesTest, WithoutAResolverANameIsAnErrorNotACrash) {
    // Leaves both lookups empty, so the player has to notice that there is nothing to call.
    // TearDown still restores the saved ones.
    ScriptedInput::setTargets({});
    frtest::LogCapture log;
    // Loading succeeds even now, because names are not looked up until their event starts.
    play(R"({"events": [{"at": 0, "tap": "@Pot"}]})");
    test::UiScene::frame(3);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("\"@Pot\""), std::string::npos);
    EXPECT_TRUE(script.failed());
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(ScriptNamesTest, MalformedNamesAreRejectedAtLoad) {
    // Faults that show without any lookup: a name without "@", nothing after "@", a trace without
    // a duration, a trace that is not text, and a trace combined with a finger number.
    const char* cases[] = {
        R"({"events": [{"at": 0, "tap": "Pot"}]})",
        R"({"events": [{"at": 0, "tap": "@"}]})",
        R"({"events": [{"at": 0, "trace": "dots"}]})",
        R"({"events": [{"at": 0, "trace": 3, "duration": 1}]})",
        R"({"events": [{"at": 0, "trace": "dots", "duration": 1, "finger": 1}]})",
    };
    for (const char* json : cases) {
        SCOPED_TRACE(json);
        frtest::LogCapture log;
        EXPECT_FALSE(script.load(Json::parse(json), "bad.json"));
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("bad.json: event 0"), std::string::npos) << log.errors()[0];
    }
}

TEST_F(ScriptNamesTest, NamesInListsEveryNameWithItsEvent) {
    // Works on the parsed JSON alone, with no load and no lookup. The result follows event order
    // and, within a drag, point order; event 0 uses plain coordinates and adds no entry.
    auto names = ScriptedInput::namesIn(Json::parse(R"({"events": [
        {"at": 0, "tap": [1, 2]}, {"at": 1, "drag": ["@A", [3, 4], "@/B/C"], "duration": 1},
        {"at": 2, "pinch": {"center": "@D", "from": 1, "to": 2, "duration": 1}}, {"at": 3, "trace": "dots", "duration": 1}]})"));
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0].event, 1u);
    EXPECT_EQ(names[0].text, "@A");
    EXPECT_EQ(names[1].text, "@/B/C");
    EXPECT_EQ(names[2].event, 2u);
    EXPECT_EQ(names[2].text, "@D");
    EXPECT_EQ(names[3].event, 3u);
    // Trace names carry no "@", so this flag is what tells them from object names.
    EXPECT_TRUE(names[3].trace);
    EXPECT_FALSE(names[0].trace);
}

}  // namespace
}  // namespace fr
