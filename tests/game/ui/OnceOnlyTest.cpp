// A failure or a loss reported twice runs its sequence once: one popup
// closing, one losing pose, one restart.
#include "tests/game/ui/ScreensFixture.hpp"

namespace screenstest {
namespace {

class OnceOnly : public ScreensTest {};

TEST_F(OnceOnly, FailureAndLossReportedTwiceRunOnce) {
    struct Case {
        const char* what;
        bool lose;
        double restart;
    };
    for (Case c : {Case{"CheckFalse", false, 1.25}, Case{"CheckLose", true, 1.86}}) {
        SCOPED_TRACE(c.what);
        game::GameController::firstOpen = true;
        start(2);
        log.lines.clear();
        auto report = [&] { c.lose ? gc().CheckLose() : gc().CheckFalse(); };
        report();
        frtest::steps(3);
        report();  // a second actor reports the same end a moment later
        wait(c.restart + 0.1);
        EXPECT_EQ(count("HideCrossAds"), 1) << "the restart runs once";
        EXPECT_EQ(count("ShowLose"), c.lose ? 1 : 0) << "one losing pose";
        wait(0.6);
        EXPECT_EQ(gc().currentLevelID, 2);
        EXPECT_EQ(ui().currentState, game::UIController::State::Play);
    }
}

}  // namespace
}  // namespace screenstest
