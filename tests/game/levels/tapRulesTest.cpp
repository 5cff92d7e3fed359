// Level 47: the cloud wins (even after two taps on the matches), the third
// tap on the matches loses, and nothing acts once the level is decided.
#include "tests/game/levels/dragPlayFixture.hpp"

namespace leveltest {
namespace {

using frtest::steps;

class CampfireTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        start(47);
    }
    bool shown(const char* path) { return find(path)->activeSelf(); }
};

TEST_F(CampfireTest, TheCloudStillWinsAfterTwoTapsOnTheMatches) {
    call("TapItem");
    call("TapItem");
    call("TapCloud");
    EXPECT_FALSE(shown("PoseBefore/Bolt"));
    steps(35);  // the bolt strikes half a second later
    EXPECT_TRUE(shown("PoseBefore/Bolt"));
    EXPECT_TRUE(gc().isWin);
    EXPECT_FALSE(gc().isLose);
    call("TapItem");  // decided: the matches no longer count
    steps(120);
    EXPECT_FALSE(gc().isLose);
    EXPECT_TRUE(shown("PoseBefore/Matches") || !level().poseBefor->activeSelf());
}

TEST_F(CampfireTest, TheThirdTapOnTheMatchesLosesAndTheCloudThenDoesNothing) {
    call("TapItem");
    call("TapItem");
    EXPECT_FALSE(gc().isLose);
    call("TapItem");
    EXPECT_TRUE(gc().isLose);
    EXPECT_FALSE(shown("PoseBefore/Matches"));
    EXPECT_TRUE(shown("PoseBefore/MatchesBroken"));
    call("TapCloud");
    steps(60);
    EXPECT_FALSE(gc().isWin);
    EXPECT_FALSE(shown("PoseBefore/Bolt"));
}

}  // namespace
}  // namespace leveltest
