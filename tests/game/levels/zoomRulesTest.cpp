// The pinch of level 53: a fixed step per frame of two fingers closing in,
// the win on the eighth frame from scale 1, and nothing for other gestures;
// the spread of level 60, won on the frame its scale reaches 2.
#include "engine/ui/Button.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/zoom/PinchZoom.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/UIController.hpp"
#include "tests/game/levels/dragPlayFixture.hpp"

namespace leveltest {
namespace {

using fr::FingerSource;
using fr::Input;
using frtest::steps;

// Fingers below the picture: the pinch rule reads every touch, while the
// zoom area's drag events stay under the test's control.
constexpr float kBelowPicture = 1150;

class PinchFingers : public LevelPlayTest {
protected:
    void begin(int n) {
        start(n);
        zoom = &static_cast<game::PinchZoom&>(level());
    }
    // Puts `count` fingers down on a row through the middle of the picture.
    void down(int count) {
        for (int i = 0; i < count; ++i) Input::injectFingerDown(FingerSource::Script, i, {200.0f + 160 * i, kBelowPicture});
        steps(1);
        zoom->Drag();  // as the zoom area's drag event does
    }
    // One frame in which the fingers close in by `step` pixels each (negative:
    // spread); with onlyFirst only finger 0 moves.
    void frame(int count, float step, bool onlyFirst = false) {
        for (int i = 0; i < count; ++i) {
            if (onlyFirst && i > 0) continue;
            float x = 200.0f + 160 * i + (i == 0 ? step : -step) * float(++moved_[i]);
            Input::injectFingerMove(FingerSource::Script, i, {x, kBelowPicture});
        }
        steps(1);
    }
    float scale() const { return zoom->parentObject->transform().localScale().x; }
    game::PinchZoom* zoom = nullptr;
    int moved_[3] = {0, 0, 0};
};

class PinchTest : public PinchFingers {
protected:
    void SetUp() override {
        PinchFingers::SetUp();
        begin(53);
    }
};

TEST_F(PinchTest, WinsOnTheEighthPinchingFrame) {
    EXPECT_TRUE(Input::multiTouchEnabled());
    down(2);
    for (int i = 0; i < 7; ++i) frame(2, 3);
    EXPECT_NEAR(scale(), 0.51f, 1e-4);
    EXPECT_FALSE(gc().isWin);
    frame(2, 3);
    EXPECT_FLOAT_EQ(scale(), 0.5f);
    EXPECT_TRUE(gc().isWin);
    EXPECT_EQ(game::TutorialManager::Tutorial53(), 1);
    EXPECT_FALSE(level().Hints->activeSelf());
    frame(2, 3);  // solved: no further zoom
    EXPECT_FLOAT_EQ(scale(), 0.5f);
}

struct Gesture {
    const char* what;
    int fingers;
    float step;
    bool onlyFirst;
};

class PinchNoZoom : public PinchTest, public ::testing::WithParamInterface<Gesture> {};

TEST_P(PinchNoZoom, LeavesTheScaleAlone) {
    const Gesture& g = GetParam();
    down(g.fingers);
    for (int i = 0; i < 10; ++i) frame(g.fingers, g.step, g.onlyFirst);
    EXPECT_FLOAT_EQ(scale(), 1.0f) << g.what;
    EXPECT_FALSE(gc().isWin) << g.what;
}

INSTANTIATE_TEST_SUITE_P(Gestures, PinchNoZoom,
                         ::testing::Values(Gesture{"one finger", 1, 3, false}, Gesture{"three fingers", 3, 3, false},
                                           Gesture{"one of two moving", 2, 3, true}, Gesture{"spreading", 2, -3, false}));

TEST_F(PinchTest, LiftingTheDragStopsTheWatchingWhileFingersStayDown) {
    down(2);
    frame(2, 3);
    EXPECT_NEAR(scale(), 0.93f, 1e-4);
    zoom->Exit();
    for (int i = 0; i < 10; ++i) frame(2, 3);
    EXPECT_NEAR(scale(), 0.93f, 1e-4);
}

TEST_F(PinchTest, MultiTouchIsOnlyOnWhileTheLevelRuns) {
    EXPECT_TRUE(Input::multiTouchEnabled());
    gc().DestroyLevel();
    steps(1);
    EXPECT_FALSE(Input::multiTouchEnabled());
}

TEST_F(PinchTest, TheBirdWobblesUntilSolved) {
    zoom->TapItem();
    steps(5);
    EXPECT_NE(zoom->item->localRotation(), 0.0f);
    steps(90);  // three wobbles of 0.45 s
    EXPECT_FLOAT_EQ(zoom->item->localRotation(), 0.0f);
    zoom->_boolItem = true;
    zoom->TapItem();
    steps(5);
    EXPECT_FLOAT_EQ(zoom->item->localRotation(), 0.0f);
}

TEST_F(PinchTest, ASolvedTutorialStartsWithHintsHiddenAndTheButtonShown) {
    EXPECT_TRUE(level().Hints->activeSelf());
    game::TutorialManager::SetTutorial(53, 1);
    restart(53);
    EXPECT_FALSE(level().Hints->activeSelf());
    EXPECT_TRUE(game::UIController::instance->gamePlay->btnHint->gameObject()->activeSelf());
}

}  // namespace
}  // namespace leveltest

namespace leveltest {
namespace {

class SpreadTest : public PinchFingers {
protected:
    void SetUp() override {
        PinchFingers::SetUp();
        begin(60);
    }
};

TEST_F(SpreadTest, WinsOnTheFrameTheScaleReachesTwo) {
    down(2);
    for (int i = 0; i < 14; ++i) frame(2, -3);
    EXPECT_NEAR(scale(), 1.98f, 1e-4);
    EXPECT_FALSE(gc().isWin);
    frame(2, -3);  // the fifteenth: 2.05
    EXPECT_NEAR(scale(), 2.05f, 1e-4);
    EXPECT_TRUE(gc().isWin);
    frame(2, -3);  // solved: no further zoom
    EXPECT_NEAR(scale(), 2.05f, 1e-4);
}

TEST_F(SpreadTest, PinchingDoesNothing) {
    down(2);
    for (int i = 0; i < 20; ++i) frame(2, 3);
    EXPECT_FLOAT_EQ(scale(), 1.0f);
    EXPECT_FALSE(gc().isWin);
}

}  // namespace
}  // namespace leveltest
