// Every recorded solution of the finger-played levels wins from a fresh
// start, and each recorded wrong play ends the way its family ends a
// mistake: a loss, or the item sent back with the level still open.
#include "engine/render/LineRenderer.hpp"
#include "game/levels/wire/WirePanel.hpp"
#include "game/levels/zoom/PinchZoom.hpp"
#include "tests/game/levels/dragPlayFixture.hpp"

namespace leveltest {
namespace {

// These tests start a level, feed a recorded JSON input through the scripted input, let some extra
// frames run, and then read the result flags from the controller. The parameter is the level
// number, which also picks the solve file. Losing recordings get a test each, because what a
// mistake leaves behind differs by level: a loss pose, a hidden object, or an item back at its
// start.
class RecordedPlays : public LevelPlayTest, public ::testing::WithParamInterface<int> {};

TEST_P(RecordedPlays, SolutionWinsFromAFreshStart) {
    int n = GetParam();
    start(n);
    ASSERT_NE(gc().currentLevel, nullptr);
    // The 150 extra frames give 2.5 s at 60 frames a second, so results that arrive after the
    // release are in before the flags are read.
    replay("Level_" + std::to_string(n) + ".solve.json", 150);
    EXPECT_TRUE(gc().isWin) << "level " << n;
    EXPECT_FALSE(gc().isLose) << "level " << n;
    EXPECT_FALSE(gc().isFalse) << "level " << n;
}

INSTANTIATE_TEST_SUITE_P(FingerLevels, RecordedPlays, ::testing::Values(3, 8, 10, 47, 53, 58));

TEST_F(LevelPlayTest, LevelEightWrongTurnLosesWithTheLidScrewedTighter) {
    start(8);
    replay("Level_8.lose.json", 90);
    EXPECT_TRUE(gc().isLose);
    EXPECT_FALSE(gc().isWin);
    EXPECT_LT(at("PoseBefore/Jar/Lid").localRotation(), 0.0f);
    EXPECT_TRUE(level().poseLose->activeSelf());
}

TEST_F(LevelPlayTest, LevelTenKeyInThePondLoses) {
    start(10);
    replay("Level_10.lose.json", 90);
    EXPECT_TRUE(gc().isLose);
    EXPECT_FALSE(gc().isWin);
    EXPECT_TRUE(level().poseLose->activeSelf());
}

TEST_F(LevelPlayTest, LevelThreePotDroppedOnItsSpotGoesBackAndTheLevelGoesOn) {
    start(3);
    fr::Vec3 home = at("PoseBefore/Pot").position();
    replay("Level_3.lose.json", 10);
    EXPECT_FALSE(gc().isWin);
    EXPECT_FALSE(gc().isLose);
    // isPlay must still be false, since a set flag would mark the level as done and block another
    // try.
    EXPECT_FALSE(level().isPlay);
    fr::Vec3 now = at("PoseBefore/Pot").position();
    EXPECT_NEAR(now.x, home.x, 1e-4);
    EXPECT_NEAR(now.y, home.y, 1e-4);
}

TEST_F(LevelPlayTest, LevelFortySevenThirdTapOnTheMatchesLoses) {
    start(47);
    replay("Level_47.lose.json", 90);
    EXPECT_TRUE(gc().isLose);
    EXPECT_FALSE(gc().isWin);
    EXPECT_FALSE(find("PoseBefore/Matches")->activeSelf());
}

TEST_F(LevelPlayTest, LevelFiftyEightWrongSocketSpringsBack) {
    start(58);
    // The cast is unchecked, so it holds only while level 58 is built on a WirePanel.
    auto& panel = static_cast<game::WirePanel&>(level());
    replay("Level_58.lose.json", 30);
    EXPECT_FALSE(gc().isWin);
    EXPECT_EQ(panel.k, 0);
    const game::WireEnd& red = panel.listWire[0];
    fr::Vec3 p = red.objDrag->transform().localPosition();
    // posDefault is in the parent's space, so it is compared with localPosition and not with the
    // world position.
    EXPECT_NEAR(p.x, red.posDefault.x, 1e-3);
    EXPECT_NEAR(p.y, red.posDefault.y, 1e-3);
    EXPECT_FALSE(red.line->gameObject()->activeSelf());
}

TEST_F(LevelPlayTest, LevelFiftyThreeSpreadingAndOneFingerDoNothing) {
    start(53);
    auto& zoom = static_cast<game::PinchZoom&>(level());
    replay("Level_53.lose.json", 30);
    EXPECT_FALSE(gc().isWin);
    EXPECT_FLOAT_EQ(zoom.parentObject->transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace leveltest
