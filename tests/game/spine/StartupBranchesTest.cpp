// The start of the gameplay scene by the flags that outlive reloads: the
// first open, a retry and the next level through a reload (an interstitial
// from level 3 on), the level's title, and the hint prompt shown again when
// the next level loads in place.
#include <algorithm>
#include <memory>

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/UIController.hpp"
#include "tests/game/spine/SpineFixture.hpp"
#include "tests/game/spine/TestLevels.hpp"

namespace spinetest {
namespace {

class StartupBranches : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        // Levels 2 and 3 lie on either side of the interstitial limit.
        levels =
            std::make_unique<TestLevels>(std::map<int, std::string>{{2, drawingLevel("isDrag")}, {3, drawingLevel("isDrag")}});
    }
    void TearDown() override {
        levels.reset();
        SpineTest::TearDown();
    }
    // Counts log lines equal to the whole text; a line that merely contains it is not counted.
    int count(const std::string& line) const { return int(std::count(log.lines.begin(), log.lines.end(), line)); }
    static game::UIController& ui() { return *game::UIController::instance; }
    std::unique_ptr<TestLevels> levels;
    frtest::LogCapture log;
};

// Loads the scene anew for each case with at most one flag set, and reads the outcome from the
// log, the controller and the UI.
TEST_F(StartupBranches, FlagsDecideWhatTheSceneStartsWith) {
    enum Flag { FirstOpen, Reload, NextReload, NoFlag };
    struct Case {
        const char* name;
        Flag flag;
        int level;
        bool plays;
        int interstitials;
    };
    // Level 3 appears with each flag, which shows that the level alone doesn't bring an
    // interstitial: the first open has none, while a retry and a next level have one each.
    for (Case c : {Case{"first open at 3", FirstOpen, 3, true, 0}, Case{"retry of 2", Reload, 2, true, 0},
                   Case{"retry of 3", Reload, 3, true, 1}, Case{"next level 2 by reload", NextReload, 2, true, 0},
                   Case{"next level 3 by reload", NextReload, 3, true, 1}, Case{"no flag", NoFlag, 3, false, 0}}) {
        SCOPED_TRACE(c.name);
        // The flags are static and outlive the scene, so every case sets all of them, or one case
        // would leak into the next.
        game::GameController::firstOpen = c.flag == FirstOpen;
        game::GameController::isReloadLevel = c.flag == Reload;
        game::GameController::isClickNextLevel = c.flag == NextReload;
        game::GameController::playBeforeLastLevel = false;
        // Empties the capture, so that only this case's lines are counted.
        log.lines.clear();
        game::SectionSettings::SetCurrentLevel(c.level);
        ASSERT_TRUE(fr::World::get().LoadSceneNow("GamePlay"));
        // Has to come between the load and the first frames: the start-up code then finds the home
        // screen showing and must hide it itself.
        gc().Main->SetActive(true);  // the home screen up, as after the last level
        frtest::steps(5);
        EXPECT_EQ(count("NextButtonClick"), c.interstitials);
        EXPECT_FALSE(game::GameController::firstOpen || game::GameController::isReloadLevel ||
                     game::GameController::isClickNextLevel)
            << "each flag is used once";
        EXPECT_EQ(gc().currentLevel != nullptr, c.plays);
        EXPECT_EQ(gc().Main->activeSelf(), !c.plays) << "the home screen goes when a level starts";
        // Without a flag there is no level, so the checks below have nothing to look at.
        if (!c.plays) continue;
        EXPECT_EQ(gc().currentLevelID, c.level);
        EXPECT_TRUE(ui().gamePlay->gameObject()->activeSelf()) << "the bar is open";
        EXPECT_EQ(ui().currentState, game::UIController::State::Play);
        EXPECT_EQ(ui().gamePlay->levelName->text, "LEVEL " + std::to_string(c.level));
        EXPECT_NE(gc().currentLevelPrefabForCapture, nullptr);
    }
}

TEST_F(StartupBranches, NextLevelInPlaceShowsTheHintPromptAgain) {
    start(2);
    fr::GameObject* prompt = ui().hintObj;
    ASSERT_TRUE(prompt->activeSelf());
    gc().CheckWin();
    frtest::steps(10);
    ASSERT_FALSE(prompt->activeSelf()) << "a win hides the prompt";
    // The test picks the next level by hand; the last check expects the number to be still 3, so
    // NextLevel loads this level and doesn't count on from it.
    gc().currentLevelID = 3;
    gc().NextLevel();
    // Checked before any frame runs: the prompt has to be back by the time NextLevel returns.
    EXPECT_TRUE(prompt->activeSelf());
    // A fade left running from the win would have lowered the alpha during these frames.
    frtest::steps(8);
    EXPECT_FLOAT_EQ(prompt->GetComponent<fr::Image>()->color.a, 1);
    EXPECT_EQ(ui().gamePlay->levelName->text, "LEVEL 3");
    EXPECT_EQ(ui().currentState, game::UIController::State::Play);
    EXPECT_EQ(gc().currentLevelID, 3);
}

}  // namespace
}  // namespace spinetest
