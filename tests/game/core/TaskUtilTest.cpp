// The delayed action: game time, never at once, and dropped with its owner.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "game/core/TaskUtil.hpp"
#include "tests/engine/core/CoreTest.hpp"
#include "tests/engine/core/Probe.hpp"

using namespace fr;
using namespace frtest;
using game::TaskUtil;

namespace {

class Delay : public CoreTest {
protected:
    // The probe's onUpdate hook lets a test ask for a delay from inside a frame, where the timing
    // differs from a request made between frames.
    Probe* owner() { return GameObject::Create("Owner")->AddComponent<Probe>(nullptr, "owner"); }
};

TEST_F(Delay, ZeroRunsOnTheNextFrameNeverAtOnce) {
    Probe* p = owner();
    int ran = 0;
    std::uint64_t ranAt = 0, askedAt = 0;
    p->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        askedAt = Time::frameCount();
        TaskUtil::Delay(
            &self,
            [&] {
                ++ran;
                ranAt = Time::frameCount();
            },
            0);
        EXPECT_EQ(ran, 0) << "ran at once";
    };
    // This frame runs onUpdate, which makes the request; the action has to wait for the following
    // one.
    steps(1);
    EXPECT_EQ(ran, 0) << "ran in the frame it was asked for";
    steps(1);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ranAt, askedAt + 1);
    steps(3);
    EXPECT_EQ(ran, 1);
}

// No frame is running when the delay is requested, so the first step already counts as the next
// frame.
TEST_F(Delay, ZeroAskedBetweenFramesRunsInTheNextOne) {
    int ran = 0;
    TaskUtil::Delay(
        owner(), [&] { ++ran; }, 0);
    EXPECT_EQ(ran, 0);
    steps(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(Delay, WaitsGameTime) {
    Probe* p = owner();
    int ran = 0;
    // At half speed a frame of 1/60 s adds 1/120 s of game time, so 0.5 s takes 60 frames.
    // Measured in real time it would be over after 30.
    Time::setTimeScale(0.5f);
    TaskUtil::Delay(
        p, [&] { ++ran; }, 0.5f);
    steps(59);
    EXPECT_EQ(ran, 0);
    steps(1);
    EXPECT_EQ(ran, 1);
}

TEST_F(Delay, OwnerDestroyedFirstNeverRuns) {
    Probe* p = owner();
    int ran = 0;
    p->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        TaskUtil::Delay(
            &self, [&] { ++ran; }, 0.1f);
        TaskUtil::Delay(
            &self, [&] { ++ran; }, 0);
        // Both delays are pending when the owner is destroyed in the same update, including the
        // one due in the very next frame.
        Destroy(self.gameObject());
    };
    steps(30);
    EXPECT_EQ(ran, 0);
    // The waiting routines have to be gone as well, not just kept from calling their actions.
    EXPECT_EQ(World::get().routineCount(), 0u);
}

TEST_F(Delay, OwnerDeactivatedFirstNeverRuns) {
    Probe* p = owner();
    int ran = 0;
    TaskUtil::Delay(
        p, [&] { ++ran; }, 0.1f);
    // Off for three frames, 0.05 s, and on again before the 0.1 s are over. A delay that was
    // merely paused would finish during the 30 frames that follow; it must be dropped.
    p->gameObject()->SetActive(false);
    steps(3);
    p->gameObject()->SetActive(true);
    steps(30);
    EXPECT_EQ(ran, 0);
}

TEST_F(Delay, WithoutAnActionItOnlyWaits) {
    Probe* p = owner();
    // A started delay returns an id other than 0; without an owner nothing starts and the result
    // is 0.
    EXPECT_NE(TaskUtil::Delay(p, nullptr, 0.05f), 0u);
    EXPECT_EQ(World::get().routineCount(), 1u);
    // 0.05 s is three frames, so five leave two to spare.
    steps(5);
    EXPECT_EQ(World::get().routineCount(), 0u);
    EXPECT_EQ(TaskUtil::Delay(
                  nullptr, [] {}, 0),
              0u);
}

}  // namespace
