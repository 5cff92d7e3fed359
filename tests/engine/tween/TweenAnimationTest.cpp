// Tweens preconfigured on an object and restarted by id.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "tests/engine/core/CoreTest.hpp"

using namespace fr;
using namespace frtest;

namespace {

// Sets up a TweenAnimation on a fresh object, starts it by autoPlay or DORestartById, then steps
// the clock and reads the object's transform. The helper stores the object in go, which the tests
// use for restarts and for reading the scale. With a linear second from scale 1 to 2, 30 steps
// should read 1.5.
class Animations : public CoreTest {
protected:
    TweenAnimation* scaleAnimation(const std::string& id, bool autoPlay) {
        go = GameObject::Create("Panel");
        auto* a = go->AddComponent<TweenAnimation>();
        a->id = id;
        a->animation = "scale";
        a->endValue = {2, 2, 2};
        a->duration = 1;
        a->ease = "Linear";
        a->autoPlay = autoPlay;
        return a;
    }
    float scale() const { return go->transform().localScale().x; }
    GameObject* go = nullptr;
};

TEST_F(Animations, WaitsForARestartWhenNotAutoPlaying) {
    scaleAnimation("In", false);
    steps(30);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_EQ(TweenAnimation::DORestartById(go, "In"), 1);
    steps(30);
    EXPECT_NEAR(scale(), 1.5f, 1e-3f);
}

TEST_F(Animations, EachRestartPlaysFromTheStart) {
    scaleAnimation("In", false);
    steps(1);
    TweenAnimation::DORestartById(go, "In");
    steps(30);
    TweenAnimation::DORestartById(go, "In");
    EXPECT_FLOAT_EQ(scale(), 1) << "back to the start at once";
    // Restarting twice in a row must not stack: after 30 steps the scale is still 1.5, as from one
    // restart.
    TweenAnimation::DORestartById(go, "In");
    steps(30);
    EXPECT_NEAR(scale(), 1.5f, 1e-3f);
    steps(40);
    EXPECT_FLOAT_EQ(scale(), 2);
    // Completed animations stay available.
    EXPECT_EQ(TweenAnimation::DORestartById(go, "In"), 1);
    steps(30);
    EXPECT_NEAR(scale(), 1.5f, 1e-3f);
}

TEST_F(Animations, AutoPlayStartsWithTheObjectAndLoops) {
    auto* a = scaleAnimation("Display", true);
    // Set after the component was added but before the first step, which is early enough for
    // autoPlay to use it.
    a->loops = 2;
    a->loopType = "Yoyo";
    steps(30);
    // A step moves the scale by about 0.017, so this tolerance forgives a start one step off.
    EXPECT_NEAR(scale(), 1.5f, 0.02f);
    steps(100);
    // Yoyo's second loop runs back from 2 to 1, and 130 steps outlast both seconds.
    EXPECT_FLOAT_EQ(scale(), 1);
}

TEST_F(Animations, OnlyTheNamedIdRestarts) {
    scaleAnimation("In", false);
    auto* out = go->AddComponent<TweenAnimation>();
    out->id = "Out";
    out->animation = "localRotate";
    out->endValue = {90, 0, 0};
    out->ease = "Linear";
    out->autoPlay = false;
    steps(1);
    EXPECT_EQ(TweenAnimation::DORestartById(go, "Out"), 1);
    // The result counts the animations matched, so an unknown id gives 0 and is no error.
    EXPECT_EQ(TweenAnimation::DORestartById(go, "Missing"), 0);
    steps(30);
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_NEAR(go->transform().localRotation(), 45, 0.1f);
}

TEST_F(Animations, ADestroyedObjectTakesItsAnimationAlong) {
    scaleAnimation("In", true);
    steps(10);
    Destroy(go);
    steps(2);
    EXPECT_EQ(TweenManager::get().activeCount(), 0u);
}

TEST_F(Animations, BadSettingsAreLogged) {
    LogCapture log;
    auto* a = scaleAnimation("In", false);
    a->animation = "fade";  // nothing on the object can fade
    steps(1);
    EXPECT_EQ(log.errors().size(), 1u);
    // The id still matches and is counted, although the animation has nothing to play.
    EXPECT_EQ(TweenAnimation::DORestartById(go, "In"), 1);  // still safe to ask
    steps(5);
}

}  // namespace
