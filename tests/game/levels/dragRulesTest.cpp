// The drag-to-target rules of levels 3, 8 and 10 at their thresholds, the
// first drag of level 8 deciding it, decoys, and the tutorial of level 3.
#include "engine/platform/Prefs.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/UIController.hpp"
#include "tests/game/levels/dragPlayFixture.hpp"

namespace leveltest {
namespace {

using frtest::steps;

// The threshold tests place an item at an exact distance and call its bound handler directly,
// while tests that depend on the pointer's path send scripted drags through the event system. Both
// then read isPlay, isWin and isLose. Level 10 reports its result after a delay, so its tests step
// frames first; level 3 decides inside the handler and is checked at once.
bool hintButtonShown() { return game::UIController::instance->gamePlay->btnHint->gameObject()->activeSelf(); }

// With wins and loses both false, the key must return to where it started.
struct Drop {
    const char* target;  // the point the key is dropped beside
    float dx;            // world units from it
    bool wins, loses;
};

class LevelTenDrop : public LevelPlayTest, public ::testing::WithParamInterface<Drop> {};

TEST_P(LevelTenDrop, DecidesByTheReachOfLockAndPond) {
    const Drop& d = GetParam();
    start(10);
    fr::Transform& key = at("PoseBefore/Key");
    // Home has to be read before placeFrom moves the key, or the return check would compare the
    // key with its dropped position.
    fr::Vec3 home = key.localPosition();
    placeFrom(key, at(d.target), d.dx);
    call("EndDragItem");
    // Ten frames are about 0.17 s, still short of the delay; the next ten bring it to about 0.33
    // s, past it.
    steps(10);  // the result waits 0.25 s
    EXPECT_FALSE(gc().isWin || gc().isLose) << "nothing before 0.25 s";
    steps(10);
    EXPECT_EQ(gc().isWin, d.wins);
    EXPECT_EQ(gc().isLose, d.loses);
    EXPECT_EQ(level().isPlay, d.wins || d.loses);
    if (!d.wins && !d.loses) {
        EXPECT_NEAR(key.localPosition().x, home.x, 1e-3);
        EXPECT_NEAR(key.localPosition().y, home.y, 1e-3);
    }
}

// Each pair straddles one limit by 0.001: a distance equal to the reach counts (0.86 for the lock,
// 1.2 for the pond), and the next step out sends the key back.
INSTANTIATE_TEST_SUITE_P(Thresholds, LevelTenDrop,
                         ::testing::Values(Drop{"LockHole", 0.86f, true, false}, Drop{"LockHole", 0.861f, false, false},
                                           Drop{"Pond", 1.2f, false, true}, Drop{"Pond", 1.201f, false, false}));

TEST_F(LevelPlayTest, LevelTenWinningKeySettlesInTheLockAndStaysPut) {
    start(10);
    fr::Transform& key = at("PoseBefore/Key");
    dragWorld(key.position(), at("LockHole").position());
    steps(20);
    EXPECT_TRUE(gc().isWin);
    // The key is released at LockHole but has to come to rest at KeyInLock, so the win moves it
    // there.
    fr::Vec3 rest = at("KeyInLock").position(), now = key.position();
    EXPECT_NEAR(now.x, rest.x, 1e-3);
    EXPECT_NEAR(now.y, rest.y, 1e-3);
    dragWorld(now, now + fr::Vec3{-2, 0, 0});  // done: the key no longer follows
    EXPECT_NEAR(key.position().x, rest.x, 1e-3);
}

// The fixture does not start the level; each test calls start(8) first, because lid() looks the
// lid up in the current level.
class LevelEight : public LevelPlayTest {
protected:
    fr::Vec3 lid() { return at("PoseBefore/Jar/Lid").position(); }
};

TEST_F(LevelEight, StartingLeftWinsEvenWhenTheDragTurnsRight) {
    start(8);
    fr::Vec3 c = lid();
    // The first leg goes 0.7 left and 0.2 up, the second 2.2 right. The release is 1.5 to the
    // right of the press, so judging by the end points would give the opposite result.
    dragPath({c + fr::Vec3{1.0f, 1.0f, 0}, c + fr::Vec3{0.3f, 1.2f, 0}, c + fr::Vec3{2.5f, 1.0f, 0}}, 0.8f);
    EXPECT_GT(at("PoseBefore/Jar/Lid").localRotation(), 0.0f);
    EXPECT_GT(at("PoseBefore/Jar").localRotation(), 0.0f);
    EXPECT_TRUE(gc().isWin);
    EXPECT_FALSE(gc().isLose);
}

TEST_F(LevelEight, StartingDownLosesEvenWhenTheDragTurnsUp) {
    start(8);
    fr::Vec3 c = lid();
    // The first leg drops 0.7 and the second climbs 1.7, so the drag ends 1.0 above its start and
    // still has to lose.
    dragPath({c + fr::Vec3{0.5f, 0.5f, 0}, c + fr::Vec3{0.6f, -0.2f, 0}, c + fr::Vec3{0.6f, 1.5f, 0}}, 0.8f);
    EXPECT_LT(at("PoseBefore/Jar/Lid").localRotation(), 0.0f);
    EXPECT_TRUE(gc().isLose);
    EXPECT_FALSE(gc().isWin);
}

TEST_F(LevelEight, TheFirstDragEndsTheLevelAndLaterDragsTurnNothing) {
    start(8);
    fr::Vec3 c = lid();
    dragPath({c + fr::Vec3{1.0f, 0, 0}, c + fr::Vec3{0.2f, 0, 0}});
    ASSERT_TRUE(gc().isWin);
    float turned = at("PoseBefore/Jar/Lid").localRotation();
    // The same winning stroke is repeated, so a lid that still answered would turn further and
    // change the angle.
    dragPath({c + fr::Vec3{1.0f, 0, 0}, c + fr::Vec3{0.2f, 0, 0}});
    EXPECT_FLOAT_EQ(at("PoseBefore/Jar/Lid").localRotation(), turned);
}

TEST_F(LevelEight, DecoysDroppedOnTheLidComeBackAndDecideNothing) {
    start(8);
    for (const char* decoy : {"PoseBefore/Spoon", "PoseBefore/Knife"}) {
        fr::Transform& t = at(decoy);
        fr::Vec3 home = t.localPosition();
        dragWorld(t.position(), lid());
        EXPECT_NEAR(t.localPosition().x, home.x, 1e-3) << decoy;
        EXPECT_NEAR(t.localPosition().y, home.y, 1e-3) << decoy;
    }
    EXPECT_FALSE(gc().isWin || gc().isLose);
    EXPECT_FALSE(level().isPlay);
}

TEST_F(LevelPlayTest, LevelThreeDropAtExactlyTheReachGoesBackJustBeyondWins) {
    start(3);
    fr::Transform& pot = at("PoseBefore/Pot");
    fr::Vec3 home = pot.position();
    // The rule is the reverse of level 10's: the pot must end up farther than 1.2 from its spot.
    // The second placement is measured from PotSpot again, so the first drop does not affect it.
    placeFrom(pot, at("PotSpot"), 1.2f);
    call("EndDragItem");
    EXPECT_NEAR(pot.position().x, home.x, 1e-4);
    EXPECT_FALSE(level().isPlay);
    placeFrom(pot, at("PotSpot"), 1.201f);
    call("EndDragItem");
    EXPECT_TRUE(level().isPlay);
    EXPECT_TRUE(gc().isWin);
}

TEST_F(LevelPlayTest, LevelThreeTutorialUntilWonOnceThenTheHintButton) {
    start(3);
    EXPECT_TRUE(level().Hints->activeSelf());
    EXPECT_FALSE(hintButtonShown());
    EXPECT_FALSE(game::TutorialManager::instance->handObj->activeSelf());
    replay("Level_3.solve.json", 150);
    ASSERT_TRUE(gc().isWin);
    EXPECT_EQ(game::TutorialManager::Tutorial3(), 1);
    EXPECT_TRUE(fr::Prefs::HasKey(game::TutorialManager::TutorialLevel1));
    // The level is loaded again, so Hints is read through level() afresh and belongs to the new
    // visit.
    restart(3);
    EXPECT_FALSE(level().Hints->activeSelf());
    EXPECT_TRUE(hintButtonShown());
}

TEST_F(LevelPlayTest, LevelThreeCurtainsToggleUntilTheLevelIsDone) {
    start(3);
    call("TapItem");
    EXPECT_FALSE(find("PoseBefore/WindowClosed")->activeSelf());
    EXPECT_TRUE(find("PoseBefore/WindowOpen")->activeSelf());
    call("TapItem1");
    EXPECT_TRUE(find("PoseBefore/WindowClosed")->activeSelf());
    // Setting the flag by hand imitates a finished level without playing it. The closed window is
    // showing at this point, and the same TapItem hid it earlier, so its staying visible proves
    // the tap was ignored.
    level().isPlay = true;
    call("TapItem");
    EXPECT_TRUE(find("PoseBefore/WindowClosed")->activeSelf());
}

}  // namespace
}  // namespace leveltest
