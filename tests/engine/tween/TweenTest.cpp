// Single tweens: timing at 60 fps, eases, delay, loops, callbacks, kill and
// the end of a tween whose target goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "tests/engine/core/CoreTest.hpp"

using namespace fr;
using namespace frtest;

namespace {

// Drives a float through tweens one engine frame at a time and checks the value, the callbacks and
// the active state after a known number of frames. A test gets its tween from the fixture,
// configures it before the first step, then calls steps(n), where 60 steps make one second. The
// tween reads and writes the fixture's value through two lambdas, so a second tween in the same
// test starts from whatever the first one left there.
class Tweens : public CoreTest {
protected:
    // A 0 -> 1 tween of `value` over `seconds`, targeting `holder`.
    std::shared_ptr<tw::FloatTween> tween(float seconds = 1) {
        // Created on first use and then shared, so a kill by this target reaches each tween the
        // test made here.
        if (!holder) holder = GameObject::Create("Holder");
        return tw::To(
            holder, [this] { return value; },
            [this](float v) {
                value = v;
                ++sets;
            },
            1.0f, seconds);
    }
    float value = 0;
    int sets = 0;
    GameObject* holder = nullptr;
};

// The tween runs from 0 to 1, so atHalf is simply the ease function's result at 0.5.
struct EaseCase {
    const char* name;
    Ease ease;
    float atHalf;
};

class EaseTiming : public Tweens, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTiming, ValueAtHalfTimeAndExactlyOneAtTheEnd) {
    auto t = tween();
    // The OutQuad case leaves the ease unset, which makes it a check of the default.
    if (GetParam().ease != Ease::OutQuad) t->SetEase(GetParam().ease);
    steps(30);
    EXPECT_NEAR(value, GetParam().atHalf, 1e-3f);
    steps(30);
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_FALSE(t->IsActive());
}

// Worked out at t = 0.5: OutQuad is 1 - 0.5 * 0.5 = 0.75, InBack is 0.25 * (1.35079 - 1.70158),
// about -0.088, and OutBack mirrors it at about 1.088.
INSTANTIATE_TEST_SUITE_P(Eases, EaseTiming,
                         ::testing::Values(EaseCase{"default OutQuad", Ease::OutQuad, 0.75f},
                                           EaseCase{"Linear", Ease::Linear, 0.5f}, EaseCase{"InQuad", Ease::InQuad, 0.25f},
                                           EaseCase{"InBack", Ease::InBack, 0.25f * (2.70158f * 0.5f - 1.70158f)},
                                           EaseCase{"OutBack", Ease::OutBack, 1 + 0.25f * (2.70158f * -0.5f + 1.70158f)}),
                         [](const auto& c) {
                             std::string n = c.param.name;
                             // GoogleTest allows no spaces in parameter names, so "default
                             // OutQuad" becomes "defaultOutQuad".
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return n;
                         });

TEST_F(Tweens, BackEasesOvershoot) {
    float lowest = 0, highest = 0;
    tween()->SetEase(Ease::InBack);
    // Sampled every frame because the dip lies inside the run, near t = 0.42 at about -0.1; the
    // end value alone would not show it.
    for (int i = 0; i < 60; ++i) {
        steps(1);
        lowest = std::min(lowest, value);
    }
    EXPECT_LT(lowest, -0.05f) << "InBack pulls back below the start";
    // The first tween left 1 here; starting from 1 there would be no distance to cover and so no
    // overshoot.
    value = 0;
    tween()->SetEase(Ease::OutBack);
    for (int i = 0; i < 60; ++i) {
        steps(1);
        highest = std::max(highest, value);
    }
    EXPECT_GT(highest, 1.05f) << "OutBack overshoots the end";
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_F(Tweens, CustomCurve) {
    // Jumps from 0 to 1 at half time, then falls to 0.5, so the last check proves that the end
    // follows the curve and is not forced to 1.
    tween()->SetEase([](float t) { return t < 0.5f ? 0.0f : 1.0f - (t - 0.5f); });
    // One frame short of the jump, where rounding of the summed frame times could fall on either
    // side.
    steps(29);
    EXPECT_FLOAT_EQ(value, 0);
    steps(16);  // 0.75 s
    EXPECT_NEAR(value, 0.75f, 1e-3f);
    steps(15);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    // The key-based curve that data files use.
    EaseCurve curve{{{0, 0}, {0.5f, 2}, {1, 1}}};
    // Midway between two keys gives their mean: (0 + 2) / 2 = 1, then (2 + 1) / 2 = 1.5. Past the
    // last key its value holds.
    EXPECT_FLOAT_EQ(curve(0.25f), 1);
    EXPECT_FLOAT_EQ(curve(0.75f), 1.5f);
    EXPECT_FLOAT_EQ(curve(2), 1);
}

TEST_F(Tweens, DelayHoldsTheStart) {
    int started = 0;
    auto t = tween();
    t->SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++started; });
    value = 0.2f;  // the start value is read when the delay is over
    steps(29);
    EXPECT_EQ(started, 0);
    EXPECT_FLOAT_EQ(value, 0.2f);
    steps(31);  // 1.0 s: half way through the run
    EXPECT_EQ(started, 1);
    // The run goes from 0.2 to 1, so half way is 0.2 + 0.8 * 0.5 = 0.6.
    EXPECT_NEAR(value, 0.6f, 1e-3f);
    steps(30);
    EXPECT_FLOAT_EQ(value, 1);
}

struct LoopCase {
    int loops;
    LoopType type;
    float finalValue;
    int steps;
};

class CountedLoops : public Tweens, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(CountedLoops, EndOnTheRightSideWithOneStepCallbackPerLoop) {
    auto c = GetParam();
    int stepsDone = 0, completes = 0;
    tween()->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnStepComplete([&] { ++stepsDone; }).OnComplete([&] {
        ++completes;
    });
    // Stops one frame before the end, 179 steps for three loops. The ten steps after it absorb
    // rounding and would also reveal a second completion.
    steps(60 * std::abs(c.loops) - 1);
    EXPECT_EQ(completes, 0);
    steps(10);
    EXPECT_FLOAT_EQ(value, c.finalValue);
    EXPECT_EQ(stepsDone, c.steps);
    EXPECT_EQ(completes, 1);
}

// An even number of Yoyo loops ends back at the start value 0, an odd number at 1.
INSTANTIATE_TEST_SUITE_P(Loops, CountedLoops,
                         ::testing::Values(LoopCase{1, LoopType::Restart, 1, 1}, LoopCase{3, LoopType::Restart, 1, 3},
                                           LoopCase{2, LoopType::Yoyo, 0, 2}, LoopCase{3, LoopType::Yoyo, 1, 3}));

TEST_F(Tweens, YoyoRunsBackwardsOnOddLoops) {
    tween()->SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    steps(75);  // 1.25 s
    // A quarter of the way into the backward loop: 1 - 0.25.
    EXPECT_NEAR(value, 0.75f, 1e-3f);
}

TEST_F(Tweens, EndlessLoopsCallBackEveryLoopAndNeverComplete) {
    int stepsDone = 0, completes = 0;
    auto t = tween();
    t->SetEase(Ease::Linear).SetLoops(-1).OnStepComplete([&] { ++stepsDone; }).OnComplete([&] { ++completes; });
    steps(210);  // 3.5 s
    EXPECT_EQ(stepsDone, 3);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(t->IsPlaying());
    // An endless tween reports a negative full duration.
    EXPECT_LT(t->FullDuration(), 0);
}

TEST_F(Tweens, OnUpdateEveryFrameAndOnCompleteOnce) {
    int updates = 0, completes = 0;
    tween(0.5f)->OnUpdate([&] { ++updates; }).OnComplete([&] { ++completes; });
    // Twice the tween's length, so updates that went on after completion would push the count well
    // past 30.
    steps(60);
    EXPECT_NEAR(updates, 30, 1);  // the last frame lands on 0.5 s give or take rounding
    EXPECT_EQ(completes, 1);
}

TEST_F(Tweens, KillByTargetLeavesTheValueAndSkipsCompletion) {
    int completes = 0;
    auto t = tween();
    t->OnComplete([&] { ++completes; });
    // A control tween without a target; the kill below must neither count nor stop it.
    auto other = tw::To(
        nullptr, [] { return 0.0f; }, [](float) {}, 1, 1);
    steps(30);
    float mid = value;
    EXPECT_EQ(tw::Kill(holder), 1);
    EXPECT_TRUE(other->IsActive()) << "other targets go on";
    steps(60);
    EXPECT_FLOAT_EQ(value, mid);
    EXPECT_EQ(completes, 0);
    EXPECT_FALSE(t->IsActive());
}

TEST_F(Tweens, KillWithCompleteJumpsToTheEnd) {
    int completes = 0;
    tween()->OnComplete([&] { ++completes; });
    steps(10);
    // No step follows, so both the end value and the callback must happen inside this call.
    tw::Kill(holder, true);
    EXPECT_FLOAT_EQ(value, 1);
    EXPECT_EQ(completes, 1);
}

TEST_F(Tweens, TransformHelpersTargetTheTransform) {
    GameObject* go = GameObject::Create("Mover");
    tw::Move(go->transform(), {100, 0, 0}, 1)->SetEase(Ease::Linear);
    tw::Scale(go->transform(), 3.0f, 1)->SetEase(Ease::Linear);
    steps(30);
    EXPECT_NEAR(go->transform().position().x, 50, 0.1f);
    EXPECT_NEAR(go->transform().localScale().x, 2, 0.01f);
    // The helpers register the transform itself as the target, not its GameObject, and both tweens
    // are counted.
    EXPECT_EQ(tw::Kill(&go->transform()), 2);
    steps(30);
    EXPECT_NEAR(go->transform().position().x, 50, 0.1f);
}

TEST_F(Tweens, EndsSilentlyWhenTheTargetIsDestroyed) {
    int completes = 0, updates = 0;
    GameObject* go = GameObject::Create("Doomed");
    Transform* tr = &go->transform();
    auto t = tw::Move(*tr, {100, 0, 0}, 1);
    t->OnComplete([&] { ++completes; }).OnUpdate([&] { ++updates; });
    steps(10);
    int before = updates;
    Destroy(go);
    steps(60);
    EXPECT_FALSE(t->IsActive());
    EXPECT_EQ(completes, 0);
    EXPECT_LE(updates, before + 1);  // the frame of the destroy may still run
    // The manager must have let go of the tween, although t still keeps the object alive.
    EXPECT_EQ(TweenManager::get().activeCount(), 0u);
    t->Restart();  // a restart of a tween whose target is gone does nothing
    t->Kill(true);
    steps(2);
    EXPECT_EQ(completes, 0);
}

TEST_F(Tweens, RestartFromACompletionCallbackPlaysAgain) {
    int completes = 0;
    auto t = tween();
    t->SetEase(Ease::Linear).OnComplete([&] {
        // Restarts only after the first completion; without the check the tween would replay for
        // ever.
        if (++completes == 1) t->Restart();
    });
    steps(60);
    EXPECT_EQ(completes, 1);
    steps(30);
    // Restart goes back to the original start value 0. The tolerance is a little over one frame of
    // movement, 1/60.
    EXPECT_NEAR(value, 0.5f, 0.02f);
    steps(40);
    EXPECT_EQ(completes, 2);
    EXPECT_FLOAT_EQ(value, 1);
    // The callback refers to this test's locals, so it is dropped before they go out of scope.
    t->OnComplete(nullptr);
}

TEST_F(Tweens, UnscaledTweensIgnoreTheTimeScale) {
    World::get().setTimeScale(0);
    auto t = tween();
    t->SetEase(Ease::Linear).SetUpdate(true);
    float scaledValue = 0;
    // The same kind of tween without SetUpdate, to show that the zero time scale does stop
    // ordinary ones.
    tw::To(
        nullptr, [&] { return scaledValue; }, [&](float v) { scaledValue = v; }, 1, 1);
    steps(30);
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(scaledValue, 0);
}

TEST_F(Tweens, RelativeAndFromValues) {
    value = 10;
    auto rel = tween();
    // Relative turns the end value into an offset from the start: 10 + 1 = 11.
    rel->SetRelative();
    rel->SetEase(Ease::Linear);
    steps(60);
    EXPECT_FLOAT_EQ(value, 11);

    value = 5;
    auto from = tween();
    from->AsFrom();
    from->SetEase(Ease::Linear);
    steps(1);
    EXPECT_NEAR(value, 1 + 4.0f / 60, 1e-3f);  // starts at the end value, heads for where it stood
    steps(59);
    EXPECT_FLOAT_EQ(value, 5);
}

}  // namespace
