// Level 47: the cloud wins (even after two taps on the matches), the third
// tap on the matches loses, and nothing acts once the level is decided.
// Levels 46, 49 and 90 below: the drag out of the way, the tap and the wrong
// drop, the tree before the key.
#include "engine/audio/AudioSource.hpp"
#include "game/sound/SoundManager.hpp"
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

// Level 46: the cloud dragged more than 75 units from where it hung blows off
// and wins; at 75 or less it springs back with the fail sound. The sun, the
// decoy, always fails and goes straight back.
namespace leveltest {
namespace {

class WashingTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        start(46);
        cloud = find("PoseBefore/Cloud");
        home = cloud->transform().localPosition();
    }
    // Drops the cloud `d` units right of and below its start, in its parent's space.
    void dropCloud(float d) {
        cloud->transform().setLocalPosition({home.x + d * 0.6f, home.y - d * 0.8f, 0});
        call("EndDragItemNotTarget");
    }
    bool failSounding() {
        auto* sm = game::SoundManager::instance;
        return sm && sm->audioSource && sm->audioSource->isPlaying(sm->fail);
    }
    fr::GameObject* cloud = nullptr;
    fr::Vec3 home{};
};

TEST_F(WashingTest, ADropBeyondSeventyFiveUnitsWinsAndTheCloudGoes) {
    dropCloud(75.5f);
    EXPECT_FALSE(cloud->activeSelf());
    EXPECT_FALSE(cloud->pointerEventsEnabled());
    EXPECT_TRUE(level().isPlay);
    EXPECT_FALSE(gc().isWin);  // judged 0.15 s later
    steps(10);
    EXPECT_TRUE(gc().isWin);
    EXPECT_FALSE(failSounding());
}

TEST_F(WashingTest, ADropAtSeventyFiveSpringsBackWithTheFailSound) {
    for (float d : {20.0f, 75.0f}) {
        SCOPED_TRACE(d);
        dropCloud(d);
        EXPECT_TRUE(failSounding());
        steps(16);  // 0.25 s and a frame
        fr::Vec3 p = cloud->transform().localPosition();
        EXPECT_NEAR(p.x, home.x, 1e-3);
        EXPECT_NEAR(p.y, home.y, 1e-3);
        EXPECT_TRUE(cloud->activeSelf());
        EXPECT_FALSE(gc().isWin);
        steps(60);  // the fail sound ends
    }
}

TEST_F(WashingTest, TheSunGoesStraightBackAndNothingActsOnceWon) {
    fr::Transform& sun = at("PoseBefore/Sun");
    fr::Vec3 start = sun.position();
    sun.setPosition({start.x - 2, start.y - 1.5f, 0});
    call("EndDragItem1");
    EXPECT_TRUE(failSounding());
    EXPECT_NEAR(sun.position().x, start.x, 1e-4);
    dropCloud(200);
    steps(10);
    ASSERT_TRUE(gc().isWin);
    call("TapOpen");  // decided: the umbrella stays shut
    EXPECT_TRUE(find("PoseBefore/Umbrella")->activeSelf());
    EXPECT_FALSE(find("PoseBefore/UmbrellaOpen")->activeSelf());
}

}  // namespace
}  // namespace leveltest

// Level 49: the bucket dropped 0.86 or farther from the sleeper is back at
// once; closer it soaks him; the clock's tap wins a moment later.
namespace leveltest {
namespace {

class WakeTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        start(49);
    }
    void dropBucket(float dx) {
        placeFrom(at("PoseBefore/Bucket"), at("PoseBefore/Head"), dx);
        call("EndDragItem");
    }
};

TEST_F(WakeTest, TheBucketAtTheReachGoesBackAndCloserSoaksHim) {
    fr::Vec3 start = at("PoseBefore/Bucket").localPosition();
    dropBucket(0.86f);
    EXPECT_NEAR(at("PoseBefore/Bucket").localPosition().x, start.x, 1e-4);
    EXPECT_FALSE(gc().isLose);
    dropBucket(0.85f);
    EXPECT_TRUE(gc().isLose);
    call("TapObj");  // decided: the clock does nothing
    steps(30);
    EXPECT_FALSE(gc().isWin);
    EXPECT_TRUE(find("PoseBefore/Asleep")->activeSelf() || !level().poseBefor->activeSelf());
}

TEST_F(WakeTest, TheClockWakesHimWhileItStillShakes) {
    call("TapObj");
    EXPECT_TRUE(find("PoseBefore/Asleep")->activeSelf());
    steps(10);  // 0.15 s
    EXPECT_FALSE(find("PoseBefore/Asleep")->activeSelf());
    EXPECT_TRUE(find("PoseBefore/Awake")->activeSelf());
    EXPECT_TRUE(gc().isWin);
    EXPECT_NE(at("PoseBefore/Clock").localRotation(), 0.0f);
    dropBucket(0);  // decided: the bucket soaks no one
    EXPECT_FALSE(gc().isLose);
}

}  // namespace
}  // namespace leveltest

// Level 90: no key can be dragged before the tree is tapped; the shaken tree
// drops it, a second tap does nothing, and a release exactly at the lock's
// reach opens the chest.
namespace leveltest {
namespace {

class ChestTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        start(90);
    }
    bool shown(const char* path) { return find(path)->activeSelf(); }
};

TEST_F(ChestTest, TheKeyBeforeTheTreeIsTappedDoesNothing) {
    fr::Vec3 hanging = at("PoseBefore/Key").position();
    dragWorld(hanging, at("PoseBefore/Lock").position());
    EXPECT_FALSE(shown("PoseBefore/KeyOnGrass"));
    EXPECT_NEAR(at("PoseBefore/Key").position().y, hanging.y, 1e-4);
    EXPECT_TRUE(shown("PoseBefore/Chest"));
    EXPECT_FALSE(gc().isWin);
}

TEST_F(ChestTest, TheShakenTreeDropsTheKeyOnceAndTheLockTakesItAtItsReach) {
    call("TapTree");
    EXPECT_FALSE(find("Hints/Hint1")->activeSelf());
    steps(30);  // shaking: the key still hangs
    EXPECT_TRUE(shown("PoseBefore/Key"));
    call("TapTree");  // a second tap starts nothing new
    steps(50);        // 0.5 s and the 0.75 s fall
    EXPECT_FALSE(shown("PoseBefore/Key"));
    ASSERT_TRUE(shown("PoseBefore/KeyOnGrass"));
    EXPECT_FALSE(find("Hints/Hint2")->activeSelf());
    steps(16);
    EXPECT_TRUE(find("Hints/Hint2")->activeSelf());

    fr::Transform& key = at("PoseBefore/KeyOnGrass");
    float reach = 0.6f;
    placeFrom(key, at("PoseBefore/Lock"), reach + 0.01f);
    call("EndDrag");
    EXPECT_FALSE(gc().isWin);
    steps(20);  // slid back
    placeFrom(key, at("PoseBefore/Lock"), reach);
    call("EndDrag");
    EXPECT_TRUE(gc().isWin);
    EXPECT_FALSE(shown("PoseBefore/Chest"));
    EXPECT_TRUE(shown("PoseBefore/ChestOpen"));
    EXPECT_FALSE(find("PoseBefore/KeyOnGrass")->pointerEventsEnabled());
}

}  // namespace
}  // namespace leveltest
