// The drawing levels with a rule of their own, in the real gameplay scene:
// level 35 loses at the release of a stroke that uncovers every sum marker,
// level 87 cuts its link once a drag has latched the level's swipe (and its
// decoy ropes, scene controls, lose when one of them is cut first).
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace spinetest {
namespace {

using frtest::steps;

fr::GameObject* child(const char* path) {
    fr::Transform* t = game::GameController::instance->currentLevelPrefab->transform().Find(path);
    return t ? t->gameObject() : nullptr;
}

// Steps until the frame in which the pointer went up; false when it never did.
bool stepToRelease() {
    for (int i = 0; i < 60 * 10; ++i) {
        steps(1);
        if (fr::Input::GetMouseButtonUp(0)) return true;
    }
    return false;
}

struct SnowStroke {
    const char* name;
    const char* drag;  // points of the stroke on the reference screen
    bool loses;        // it passes both of the snowman's sum markers
    bool touchesPath;  // it passes a hint marker of the path as well
};

class LevelThirtyFive : public SpineTest, public ::testing::WithParamInterface<SnowStroke> {};

TEST_P(LevelThirtyFive, UncoveringEverySumMarkerLosesAtTheRelease) {
    const SnowStroke& s = GetParam();
    start(35);
    fr::GameObject* hat = child("PoseBefore/Hat");          // im1
    fr::GameObject* snowman = child("PoseBefore/Snowman");  // im2
    fr::GameObject* cover = child("PoseBefore/Cover");      // im3
    fr::GameObject* drift = child("PoseBefore/Drift");      // im4
    ASSERT_TRUE(hat && snowman && cover && drift);
    frtest::LogCapture log;
    play(std::string(R"({"events": [{"at": 0.2, "drag": )") + s.drag + R"(, "duration": 0.8}]})");
    ASSERT_TRUE(stepToRelease());
    EXPECT_EQ(gc().isLose, s.loses) << "decided in the frame of the release";
    EXPECT_EQ(snowman->activeSelf(), !s.loses);
    EXPECT_EQ(cover->activeSelf(), !(s.loses && s.touchesPath));
    EXPECT_EQ(drift->activeSelf(), !(s.loses && s.touchesPath));
    EXPECT_TRUE(hat->activeSelf()) << "the hat stays a moment";
    steps(57);  // 0.95 s after the release
    EXPECT_TRUE(hat->activeSelf());
    steps(6);  // 1.05 s
    EXPECT_EQ(hat->activeSelf(), !s.loses);
    bool logged = false;
    for (auto& l : log.lines) logged = logged || l == "test";
    EXPECT_EQ(logged, s.loses);
    EXPECT_FALSE(gc().isWin);
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, LevelThirtyFive,
    ::testing::Values(SnowStroke{"DownTheSnowman", "[[370, 640], [370, 700], [370, 790], [370, 845]]", true, false},
                      SnowStroke{"FromThePathIntoTheSnowman", "[[240, 990], [300, 900], [370, 800], [370, 660]]", true, true},
                      SnowStroke{"AcrossItsBaseOnly", "[[290, 800], [370, 800], [450, 800]]", false, false}),
    [](const auto& c) { return std::string(c.param.name); });

// A hint marker flag raised before the level's first frame does not count.
TEST_F(LevelThirtyFive, StartsWithTheHintFlagClear) {
    start(35);
    gc().LoadLevel(35);
    gc().isHint = true;
    steps(2);
    EXPECT_FALSE(gc().isHint);
}

class LevelEightySeven : public SpineTest {
protected:
    // A point on the link, away from the ropes that cross it.
    static constexpr fr::Vec2 kOnLink{134, 794};
    void hover(fr::Vec2 at) {
        fr::Input::injectMouseMove(at);
        steps(1);
    }
    // A press at `from`, one move to `to` and the release there.
    void swipe(fr::Vec2 from, fr::Vec2 to) {
        fr::Input::injectMouseButton(0, true, from);
        steps(1);
        fr::Input::injectMouseMove(to);
        steps(1);
        fr::Input::injectMouseButton(0, false, to);
        steps(1);
    }
};

TEST_F(LevelEightySeven, ThePointerOverTheLinkCutsItOnlyOnceADragLatchedTheSwipe) {
    start(87);
    fr::GameObject* before = child("PoseBefore/MiddleBag");
    fr::GameObject* after = child("Scene/Rigging/MiddleCut");
    ASSERT_TRUE(before && after && child("Scene/Rigging/Link"));
    hover(kOnLink);
    steps(30);
    EXPECT_FALSE(gc().isWin) << "no drag yet: the pointer over the link does nothing";
    EXPECT_TRUE(before->activeSelf());
    EXPECT_NE(child("Scene/Rigging/Link"), nullptr);
    // A drag over the empty street latches the swipe and cuts nothing.
    swipe({600, 1000}, {650, 1010});
    steps(1);
    EXPECT_FALSE(gc().isWin);
    EXPECT_FALSE(gc().isLose);
    // The finger is up; the first frame the pointer is over the link wins.
    hover(kOnLink);
    EXPECT_TRUE(gc().isWin);
    EXPECT_FALSE(before->activeSelf());
    EXPECT_TRUE(after->activeSelf());
    steps(1);
    EXPECT_EQ(child("Scene/Rigging/Link"), nullptr) << "the link is cut";
}

TEST_F(LevelEightySeven, ADecoyRopeCutFirstLosesAndTheLinkCutsNothingAfter) {
    start(87);
    swipe({254, 480}, {254, 515});  // it ends on the rope to the top cleat
    EXPECT_TRUE(gc().isLose);
    EXPECT_TRUE(child("Scene/Rigging/FallenR")->activeSelf());
    hover(kOnLink);
    steps(1);
    EXPECT_FALSE(gc().isWin);
    EXPECT_NE(child("Scene/Rigging/Link"), nullptr) << "a decided level cuts nothing more";
}

}  // namespace
}  // namespace spinetest
