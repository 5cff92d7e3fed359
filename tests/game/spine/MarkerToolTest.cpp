// Hint dots, the draggable end point and the swipe trackers.
#include "engine/tween/Tween.hpp"
#include "game/core/Level.hpp"
#include "game/core/ParentLine.hpp"
#include "game/core/Swipe.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace spinetest {
namespace {

// The fixture adds nothing to SpineTest. The tests attach the components to bare objects, then
// call them directly or play scripted input. Tests that need input call start(2) first to have a
// running scene; the pulse test does without one.
class MarkerToolTest : public SpineTest {};

TEST_F(MarkerToolTest, HintDotPulsesOncePerStroke) {
    auto* go = fr::GameObject::Create("Dot");
    auto* dot = go->AddComponent<game::HintDot>();
    dot->UpdateWhenCollision();
    dot->UpdateWhenCollision();  // crossed again in the same stroke
    frtest::steps(9);            // 0.15 s into the 0.25 s grow
    float grown = go->transform().localScale().x;
    EXPECT_GT(grown, 1.1f);
    EXPECT_LT(grown, 1.5f) << "a second pulse restarted or doubled the tween";
    // With the 9 frames before, 49 frames or 0.82 s have passed, enough to grow and shrink back.
    frtest::steps(40);
    EXPECT_NEAR(go->transform().localScale().x, 1.0f, 1e-3);
    // Until this call the dot ignores further crossings, so each stroke has to begin with a reset.
    dot->ResetPass();  // the next stroke pulses again
    dot->UpdateWhenCollision();
    frtest::steps(9);
    EXPECT_GT(go->transform().localScale().x, 1.1f);
}

TEST_F(MarkerToolTest, ParentLineLocksAtThirtyFiveHundredths) {
    struct Case {
        float gap;
        bool locks;
    };
    // The limit itself still locks and a thousandth more does not.
    for (Case c : {Case{0.35f, true}, Case{0.351f, false}}) {
        start(2);
        auto* target = fr::GameObject::Create("Target");
        target->transform().setPosition({1, 1, 0});
        auto* end = fr::GameObject::Create("End");
        // The offset lies along x only, so the distance to the target is the gap itself.
        end->transform().setPosition({1 + c.gap, 1, 0});
        auto* pl = end->AddComponent<game::ParentLine>();
        pl->Pos = &target->transform();
        frtest::steps(2);
        // Press and release in place: the object keeps its offset to the finger.
        play(R"({"events": [{"at": 0.05, "down": [100, 300]}, {"at": 0.15, "up": [100, 300]}]})");
        playOut(5);
        // The tolerance of 0.0001 is well below the 0.001 between the two cases, so it cannot hide
        // one behind the other.
        EXPECT_NEAR(pl->dist, c.gap, 1e-4);
        EXPECT_EQ(pl->isLine, c.locks) << c.gap;
    }
}

TEST_F(MarkerToolTest, DraggedParentLineKeepsItsDepth) {
    start(2);
    auto* parent = fr::GameObject::Create("Parent");
    // The parent's depth of 5 separates local from world depth: writing -17000 as a world z would
    // leave a local z of -17005.
    parent->transform().setPosition({0, 0, 5});
    auto* end = fr::GameObject::Create("End", &parent->transform());
    auto* pl = end->AddComponent<game::ParentLine>();
    auto* target = fr::GameObject::Create("Target");
    target->transform().setPosition({3, 3, 0});
    pl->Pos = &target->transform();
    frtest::steps(2);
    play(R"({"events": [{"at": 0.05, "down": [360, 640]}, {"at": 0.1, "move": [400, 600]}]})");
    // 12 frames are 0.2 s, past the move at 0.1 s. The finger is still down, so this reads the
    // depth during the drag.
    frtest::steps(12);
    EXPECT_FLOAT_EQ(end->transform().localPosition().z, -17000);
}

TEST_F(MarkerToolTest, SwipesLatchDirectionsAndIgnoreDiagonals) {
    start(2);
    auto* go = fr::GameObject::Create("Control");
    auto* sw = go->AddComponent<game::Swipes>();
    frtest::steps(2);
    auto dragAndTest = [&](const char* path) {
        play(std::string(R"({"events": [{"at": 0.05, "down": )") + path + "}]}");
        frtest::steps(1);
    };
    (void)dragAndTest;
    struct Case {
        fr::Vec2 from, to;
        bool right, down, up, left;
    };
    // Screen y grows downward; the trackers measure y up.
    play(R"({"events": [{"at": 0.05, "down": [300, 600]}, {"at": 0.1, "move": [400, 600]}]})");
    frtest::steps(8);
    sw->test();
    EXPECT_TRUE(sw->swipeRight);
    // The finger is lifted before it goes down again, so the second stroke is measured from its
    // own start at (300, 600).
    play(R"({"events": [{"at": 0.05, "up": [400, 600]}, {"at": 0.1, "down": [300, 600]}, {"at": 0.15, "move": [300, 700]}]})");
    frtest::steps(12);
    sw->test();
    EXPECT_TRUE(sw->swipeDown);
    EXPECT_TRUE(sw->swipeRight) << "flags accumulate";
    EXPECT_FALSE(sw->swipeUp);
    EXPECT_FALSE(sw->swipeLeft);
    // The stroke goes 50 right and 50 up, so neither axis is the larger one.
    play(R"({"events": [{"at": 0.05, "up": [300, 700]}, {"at": 0.1, "down": [300, 600]}, {"at": 0.15, "move": [350, 550]}]})");
    frtest::steps(12);
    // Cleared by hand so that the check below sees only what test_1 does, whatever the earlier
    // strokes left.
    sw->swipe = false;
    sw->test_1();
    EXPECT_FALSE(sw->swipe) << "an exact diagonal sets nothing";
    EXPECT_FALSE(sw->swipeUp);
}

TEST_F(MarkerToolTest, SwipeLatchesTheFirstMove) {
    start(2);
    auto* sw = fr::GameObject::Create("Swiper")->AddComponent<game::Swipe>();
    frtest::steps(2);
    play(R"({"events": [{"at": 0.05, "tap": [300, 600]}]})");
    playOut(3);
    EXPECT_TRUE(sw->tap);
    EXPECT_FALSE(sw->swipe) << "a tap without movement";
    // A move of a single pixel is enough to count as a swipe.
    play(R"({"events": [{"at": 0.05, "drag": [[300, 600], [301, 600]], "duration": 0.1}]})");
    playOut(3);
    EXPECT_TRUE(sw->swipe);
    // The finger has been up for a while by now, so a flag tied to the touch would have dropped.
    frtest::steps(10);
    EXPECT_TRUE(sw->swipe) << "never cleared by Swipe";
}

}  // namespace
}  // namespace spinetest
