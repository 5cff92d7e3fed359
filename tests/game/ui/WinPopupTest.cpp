// The win popup: the progress it stores when it opens, the locked next
// button, the exits and their interstitials, and the snapshot file.
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "tests/game/ui/ScreensFixture.hpp"

namespace screenstest {
namespace {

using game::SectionSettings;

// Each test starts the scene with start(2), sets the won level and the furthest level, opens the
// popup and then reads the outcome back from SectionSettings, gc() and the screens. Those values
// have to be in place before OnOpen, because opening already works out and stores the next level.
// The exits are then pressed by calling their handlers directly, and wait or frtest::steps moves
// the game past the lock, the fade or the reload.
class WinPopupTest : public ScreensTest {};

TEST_F(WinPopupTest, OpeningStoresTheNextLevelAndUnlocksOnlyFromTheFurthest) {
    struct Case {
        int won, last, wantLast, wantCurrent;
        bool winAll;
    };
    // Winning 37 with 37 as the furthest moves both values to 38, while replaying 12 moves only
    // the current level, to 13. Winning 101 leaves both at 101 and sets the win-all flag instead.
    for (Case c : {Case{37, 37, 38, 38, false}, Case{12, 37, 37, 13, false}, Case{100, 100, 101, 101, false},
                   Case{101, 101, 101, 101, true}}) {
        SectionSettings::SetIsWinAll(false);
        start(2);
        SectionSettings::SetLastLevel(c.last);
        gc().currentLevelID = c.won;
        // This is a static member, so every case assigns it, or the true from level 100 would
        // carry into the case for 101.
        game::GameController::playBeforeLastLevel = c.won == 100;
        win().OnOpen();
        EXPECT_EQ(SectionSettings::LastLevel(), c.wantLast) << "won " << c.won;
        EXPECT_EQ(SectionSettings::CurrentLevel(), c.wantCurrent) << "won " << c.won;
        EXPECT_EQ(gc().currentLevelID, c.wantCurrent);
        EXPECT_EQ(SectionSettings::IsWinAll(), c.winAll) << "won " << c.won;
        const auto& titles = win().tittleRandoms;
        // The title is picked from a list, so only membership can be checked.
        EXPECT_NE(std::find(titles.begin(), titles.end(), win().tittleText->text), titles.end());
        wait(0.6);
        EXPECT_FLOAT_EQ(win().container->groupAlpha, 1);
    }
}

TEST_F(WinPopupTest, NextIsLockedForOneSecondThenLoadsTheNextLevelInPlace) {
    start(2);
    gc().currentLevelID = 1;  // level 1 was won: level 2 follows without an interstitial
    SectionSettings::SetLastLevel(1);
    ui().gamePlay->OnClose();
    win().OnOpen();
    wait(0.5);
    EXPECT_FALSE(win().buttonNext->interactable);
    // Pressed 0.5 s after opening, inside the lock; the popup must still be open at 1.2 s.
    win().OnClickNextLevel();
    wait(0.7);
    EXPECT_TRUE(win().isOpen()) << "a press in the first second does nothing";
    EXPECT_TRUE(win().buttonNext->interactable);
    win().OnClickNextLevel();
    // The popup is still open 0.45 s after the accepted press and closed at 0.55 s, which brackets
    // the moment the screen is covered.
    wait(0.45);
    EXPECT_TRUE(win().isOpen()) << "still covering";
    wait(0.1);
    EXPECT_FALSE(win().isOpen());
    EXPECT_EQ(gc().currentLevelID, 2);
    ASSERT_NE(gc().currentLevel, nullptr);
    EXPECT_EQ(ui().currentState, game::UIController::State::Play);
    EXPECT_EQ(count("NextButtonClick"), 0);
    wait(0.6);
    EXPECT_FALSE(ui().fadeScreen->gameObject()->activeSelf()) << "uncovered 1 s after the press";
}

TEST_F(WinPopupTest, NextAfterLevelTwoRequestsAnInterstitial) {
    start(2);
    SectionSettings::SetLastLevel(2);
    win().OnOpen();  // current becomes 3 (no file: the level stays empty)
    wait(1.1);
    win().OnClickNextLevel();
    wait(0.6);
    EXPECT_EQ(gc().currentLevelID, 3);
    EXPECT_EQ(count("NextButtonClick"), 1);
}

TEST_F(WinPopupTest, NextAfterTheLastLevelOpensTheListAtLevelOne) {
    start(2);
    SectionSettings::SetLastLevel(101);
    gc().currentLevelID = 101;
    game::GameController::playBeforeLastLevel = false;
    win().OnOpen();
    EXPECT_TRUE(SectionSettings::IsWinAll());
    wait(1.1);
    win().OnClickNextLevel();
    wait(0.6);
    EXPECT_TRUE(list().isOpen());
    EXPECT_EQ(list().targetRow(), 0);
    EXPECT_EQ(gc().currentLevelID, 1);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
    EXPECT_EQ(gc().currentLevelPrefab, nullptr);
}

TEST_F(WinPopupTest, SelectLevelGoesToTheListOnTheNextLevelUnderTheFade) {
    start(2);
    SectionSettings::SetLastLevel(29);
    gc().currentLevelID = 29;
    win().OnOpen();  // current 30
    wait(1.1);
    win().OnClickSelectLevel();
    wait(0.55);
    EXPECT_FALSE(win().isOpen());
    EXPECT_TRUE(list().isOpen());
    // Level 30 on row 14 and level 1 on row 0 both fit two levels to a row: (30 - 1) / 2 = 14 in
    // whole numbers.
    EXPECT_EQ(list().targetRow(), 14);
    EXPECT_EQ(count("BackButtonClick"), 1);
    EXPECT_EQ(gc().currentLevelPrefab, nullptr);
    EXPECT_FALSE(gc().isWin);
}

TEST_F(WinPopupTest, ReloadExitStoresTheCurrentLevelAndSetsTheFlag) {
    start(2);
    SectionSettings::SetLastLevel(2);
    win().OnOpen();
    // Unlike the next-level button above, this exit is pressed without waiting out the first
    // second.
    win().OnClickNext();
    EXPECT_TRUE(game::GameController::isClickNextLevel);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 3);
    // Kept only to compare addresses; it must not be dereferenced once the scene has been
    // reloaded.
    auto* before = &gc();
    frtest::steps(2);
    EXPECT_NE(game::GameController::instance, before) << "the scene was loaded anew";
}

}  // namespace
}  // namespace screenstest
