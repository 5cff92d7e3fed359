// The gameplay bar's hint and back buttons: what the hint does before and
// after its video (and without one), and the back button's guards.
#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/platform/LocalAdService.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/TextFit.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/sound/SoundManager.hpp"
#include "tests/game/spine/TestLevels.hpp"
#include "tests/game/ui/ScreensFixture.hpp"

namespace screenstest {
namespace {

// TestLevels puts its own level file in place under this number. The log lines expected below,
// "Watch Hint 99", spell the number out and must change with it.
constexpr int kLevel = 99;

class GameplayBar : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        levels = std::make_unique<spinetest::TestLevels>(std::map<int, std::string>{{kLevel, spinetest::drawingLevel()}});
    }
    // Takes away the ad service a test put in, then destroys the levels, which points the resource
    // loader back at the project's assets before the base class cleans up.
    void TearDown() override {
        fr::ads::setService(nullptr);
        levels.reset();
        ScreensTest::TearDown();
    }
    // A fresh start of the game on the test level.
    void begin() {
        // The flag is static and outlives a single start, so it is set again for each case of a
        // loop. A failing ASSERT in here leaves only begin(); the calling test runs on.
        game::GameController::firstOpen = true;
        start(kLevel);
        ASSERT_NE(gc().currentLevel, nullptr);
    }
    void ads(fr::ads::Mode mode) { fr::ads::setService(std::make_unique<fr::ads::LocalAdService>(mode)); }
    // Looks at the first of the level's two dots and takes it to stand for both.
    bool dotsShown() { return gc().currentLevel->listHintDot[0]->gameObject()->activeSelf(); }
    static game::GamePlay& bar() { return *ui().gamePlay; }
    static fr::GameObject* hand() { return game::TutorialManager::instance->handObj; }
    std::unique_ptr<spinetest::TestLevels> levels;
};

// A rewarded video that runs to its end pays for the hint; one that fails
// leaves nothing but the cleared stroke.
TEST_F(GameplayBar, HintClearsTheStrokeAtOnceAndShowsTheHintOnlyAfterTheReward) {
    struct Case {
        fr::ads::Mode mode;
        bool paid;
    };
    for (Case c : {Case{fr::ads::Mode::Local, true}, Case{fr::ads::Mode::Fail, false}}) {
        SCOPED_TRACE(c.paid ? "video watched" : "no video");
        ads(c.mode);
        log.lines.clear();
        begin();
        // The test level is built with its dots showing, so without this the check for "nothing
        // before the reward" would fail from the start.
        gc().currentLevel->HideHint();
        auto* sm = game::SoundManager::instance;
        gc().line->setPositionCount(7);  // a stroke on the pen
        bar().OnClickWatchHintVideo();
        EXPECT_EQ(gc().line->positionCount(), 0) << "cleared before any video";
        EXPECT_EQ(count("ShowReward"), 1);
        // The two waits stand on either side of the local video's end: no reward yet at 4.8 s, and
        // the reward given by 5.2 s. A change to the video's length has to move both.
        wait(4.8);
        EXPECT_FALSE(dotsShown()) << "nothing before the reward";
        EXPECT_TRUE(ui().hintObj->activeSelf());
        EXPECT_EQ(count("Watch Hint 99"), 0);
        wait(0.4);
        // From here each check turns on `paid`. After the failed video the dots stay hidden, the
        // indicator stays, and neither the sound nor the log line comes.
        EXPECT_EQ(dotsShown(), c.paid);
        EXPECT_EQ(ui().hintObj->activeSelf(), !c.paid) << "the hint indicator goes";
        EXPECT_EQ(sm->audioSource->isPlaying(sm->hintButton), c.paid);
        EXPECT_EQ(count("Watch Hint 99"), c.paid ? 1 : 0);
        EXPECT_EQ(ui().currentState, game::UIController::State::Play);
    }
}

TEST_F(GameplayBar, ASecondHintShowsItAgainAndLogsAgain) {
    ads(fr::ads::Mode::Off);  // pays at once
    begin();
    for (int n = 1; n <= 2; ++n) {
        gc().currentLevel->HideHint();
        bar().OnClickWatchHintVideo();
        wait(0.1);
        EXPECT_TRUE(dotsShown()) << "hint " << n;
        // The log is not cleared between the rounds, so the count grows with n.
        EXPECT_EQ(count("Watch Hint 99"), n);
    }
}

TEST_F(GameplayBar, BackDoesNothingOnAWonLevelAndOnlyHidesTheHandWhileNoLevelIsPlayed) {
    struct Case {
        const char* when;
        bool won;
        bool playing;
        bool handHidden;
        bool toList;
    };
    // The rows tell the guards apart. A won level stops the click before the hand is touched, even
    // in play; state None lets the hand be hidden but goes no further; only the last row reaches
    // the list.
    for (Case c : {Case{"won", true, true, false, false}, Case{"screen state None", false, false, true, false},
                   Case{"playing", false, true, true, true}}) {
        SCOPED_TRACE(c.when);
        log.lines.clear();
        begin();
        // Called directly because the level here is 99. The hand must be showing first, or the
        // check that it gets hidden would prove nothing.
        game::TutorialManager::instance->CheckTutorialLevel1();
        ASSERT_TRUE(hand()->activeSelf());
        gc().currentLevel->isWin = c.won;
        if (!c.playing) ui().SetState(game::UIController::State::None);
        bar().OnClickSelectLevel();
        EXPECT_EQ(!hand()->activeSelf(), c.handHidden);
        // The fade is up as soon as the click returns, while the list is looked for only after the
        // wait below.
        EXPECT_EQ(ui().fadeScreen->gameObject()->activeSelf(), c.toList);
        wait(0.6);
        EXPECT_EQ(list().isOpen(), c.toList);
        EXPECT_EQ(gc().currentLevelPrefab == nullptr, c.toList);
        EXPECT_EQ(count("BackButtonClick"), c.toList ? 1 : 0);
        EXPECT_EQ(game::SectionSettings::CurrentLevel(), kLevel) << "nothing is stored";
    }
}

TEST_F(GameplayBar, TheLevelNameFitsItsPlateUpToLevel101) {
    start(2);
    fr::Text* name = ui().gamePlay->levelName;
    ASSERT_NE(name, nullptr);
    // One, two and three digits, the widest name last: the check after the loop reads the font
    // size left by level 101.
    for (int level : {1, 10, 101}) {
        gc().LoadLevel(level);
        frtest::steps(1);
        ASSERT_EQ(name->text, "LEVEL " + std::to_string(level));
        const fr::Rect box = name->transform().localRect();
        // Measures at the size the text was fitted to, not at its nominal fontSize, with the same
        // width and wrapping as the plate.
        fr::textfit::Extent e = fr::textfit::measure(name->text, name->bold, name->fittedFontSize(), box.w, name->wrap);
        EXPECT_LE(e.width, box.w) << name->text;
        EXPECT_LE(e.height, box.h) << name->text;
    }
    // Guards the test itself: if the longest name fitted at full size, the checks in the loop
    // would never have tried the shrinking.
    EXPECT_LT(name->fittedFontSize(), name->fontSize) << "\"LEVEL 101\" had to shrink";
}

}  // namespace
}  // namespace screenstest
