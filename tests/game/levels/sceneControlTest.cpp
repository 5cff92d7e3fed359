// Scene controls of the levels without rules of their own, in the real
// gameplay scene: a tap (its bound handler) reports its outcome once and only while the
// attempt is open, a line end let go on a control's place stays there and
// reports, and one let go anywhere else slides back home.
#include <gtest/gtest.h>

#include "game/levels/common/SceneControl.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace spinetest {
namespace {

using frtest::steps;

// Two tap controls left and right of the middle, and a draggable end below
// them with a losing place 200 px to its right.
const char* kLevel = R"({
  "name": "Controls", "rect": {"size": [720, 1280]},
  "components": [{"type": "Level", "poseBefor": "Before", "poseAfter": "After", "poseLose": "Lose"}],
  "children": [
    {"name": "Before", "rect": {"size": [720, 1280]}},
    {"name": "After", "rect": {"size": [720, 1280]}, "active": false},
    {"name": "Lose", "rect": {"size": [720, 1280]}, "active": false},
    {"name": "Lit", "rect": {"size": [10, 10]}, "active": false},
    {"name": "Burnt", "rect": {"size": [10, 10]}, "active": false},
    {"name": "Yes", "position": [-200, 200], "rect": {"size": [160, 160]}, "events": {"click": "SceneControl.Report"},
     "components": [{"type": "Image", "sprite": "art/ui/panel.svg", "raycastTarget": true}, {"type": "SceneControl", "show": ["Lit"]}]},
    {"name": "No", "position": [200, 200], "rect": {"size": [160, 160]}, "events": {"click": "SceneControl.Report"},
     "components": [{"type": "Image", "sprite": "art/ui/panel.svg", "raycastTarget": true}, {"type": "SceneControl", "outcome": "lose", "show": ["Burnt"]}]},
    {"name": "Door", "position": [0, 400], "rect": {"size": [100, 100]}, "events": {"click": "SceneControl.Report"},
     "components": [{"type": "Image", "sprite": "art/ui/panel.svg", "raycastTarget": true},
                    {"type": "SceneControl", "outcome": "step", "show": ["Lit"], "hide": ["Door"]}]},
    {"name": "End", "position": [0, -200], "rect": {"size": [40, 40]},
     "components": [{"type": "ParentLine"}, {"type": "SpringBack", "seconds": 0.2}]},
    {"name": "Wet", "position": [200, -200], "rect": {"size": [10, 10]},
     "components": [{"type": "SceneControl", "outcome": "lose", "dropOf": "End", "within": 40, "show": ["Burnt"]}]}
  ]})";

class SceneControls : public SpineTest {
protected:
    game::Level* level = nullptr;
    void SetUp() override {
        SpineTest::SetUp();
        start(34);
        level = useLevel(kLevel);
        ASSERT_NE(level, nullptr);
    }
    fr::GameObject* part(const char* name) { return gc().currentLevelPrefab->transform().Find(name)->gameObject(); }
    // What a tap on the control's object calls.
    void tap(const char* control) {
        part(control)->GetComponent<game::SceneControl>()->Report();
        steps(2);
    }
};

TEST_F(SceneControls, ATapReportsTheControlsOutcomeAndShowsItsPictures) {
    tap("Yes");
    EXPECT_TRUE(gc().isWin);
    EXPECT_TRUE(level->isPlay) << "the level is done";
    EXPECT_TRUE(part("Lit")->activeSelf());
    tap("No");  // the other control, once the level is decided
    EXPECT_FALSE(gc().isLose);
    EXPECT_FALSE(part("Burnt")->activeSelf()) << "a decided level hears no control";
}

TEST_F(SceneControls, AStepOnlyShowsAndHidesAndLeavesTheAttemptOpen) {
    tap("Door");
    EXPECT_TRUE(part("Lit")->activeSelf());
    EXPECT_FALSE(part("Door")->activeSelf());
    EXPECT_FALSE(gc().decided());
    EXPECT_FALSE(level->isPlay);
    tap("Yes");
    EXPECT_TRUE(gc().isWin) << "the way on is still open";
}

TEST_F(SceneControls, ALosingTapLoses) {
    tap("No");
    EXPECT_TRUE(gc().isLose);
    EXPECT_TRUE(part("Burnt")->activeSelf());
    tap("Yes");
    EXPECT_FALSE(gc().isWin);
    EXPECT_FALSE(part("Lit")->activeSelf());
}

TEST_F(SceneControls, ALineEndLetGoOnALosingPlaceStaysThereAndLoses) {
    play(R"({"events": [{"at": 0.05, "drag": [[360, 840], [460, 840], [560, 840]], "duration": 0.4}]})");
    playOut(30);
    EXPECT_TRUE(gc().isLose);
    EXPECT_TRUE(part("Burnt")->activeSelf());
    EXPECT_NEAR(part("End")->transform().localPosition().x, 200, 15) << "it stays where it was dropped";
}

TEST_F(SceneControls, ALineEndLetGoWhereNothingTakesItSlidesBack) {
    play(R"({"events": [{"at": 0.05, "drag": [[360, 840], [360, 600], [100, 500]], "duration": 0.4}]})");
    playOut(1);
    EXPECT_GT(std::abs(part("End")->transform().localPosition().x), 100) << "it was dragged";
    steps(30);
    fr::Vec3 at = part("End")->transform().localPosition();
    EXPECT_NEAR(at.x, 0, 1);
    EXPECT_NEAR(at.y, -200, 1);
    EXPECT_FALSE(gc().decided());
}

}  // namespace
}  // namespace spinetest
