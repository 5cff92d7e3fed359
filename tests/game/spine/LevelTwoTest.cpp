// The first drawing level: its tutorial hand and hint button on a first play
// and on a replay.
#include "engine/platform/Prefs.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/UIController.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace spinetest {
namespace {

class LevelTwoTest : public SpineTest {
protected:
    static bool hintButtonShown() { return game::UIController::instance->gamePlay->btnHint->gameObject()->activeSelf(); }
    static bool handShown() { return game::TutorialManager::instance->handObj->activeSelf(); }
    static bool dotsShown() {
        for (auto* d : game::GameController::instance->currentLevel->listHintDot)
            if (!d->gameObject()->activeInHierarchy()) return false;
        return true;
    }
};

TEST_F(LevelTwoTest, FirstPlayShowsTheHandAndDotsAndHidesTheHintButton) {
    start(2);
    ASSERT_NE(gc().currentLevel, nullptr);
    EXPECT_FALSE(hintButtonShown());
    EXPECT_TRUE(handShown());
    EXPECT_TRUE(dotsShown());
    // The hand runs the closed dot path once every 6 s.
    auto path = gc().currentLevel->HintDotArray();
    ASSERT_GE(path.size(), 3u);
    // One full run after the level started (in the scene's first frame; start() ran 5) it is back at the first dot.
    frtest::steps(360 - 5);
    fr::Vec3 hand = game::TutorialManager::instance->handObj->transform().position();
    EXPECT_NEAR(hand.x, path.front().x, 0.05);
    EXPECT_NEAR(hand.y, path.front().y, 0.05);
}

TEST_F(LevelTwoTest, WinStoresTheFlagAndTheReplayShowsTheHintButton) {
    start(2);
    auto doc = fr::Resources::LoadFile("levels/Level_2.solve.json");
    ASSERT_TRUE(doc);
    ASSERT_TRUE(fr::ScriptedInput::instance().load(*doc));
    fr::ScriptedInput::instance().play();
    playOut(120);
    EXPECT_TRUE(gc().isWin);
    EXPECT_EQ(game::TutorialManager::Tutorial2(), 1);
    start(2);
    EXPECT_TRUE(hintButtonShown());
    EXPECT_FALSE(handShown());
}

TEST_F(LevelTwoTest, SkippedAfterLevelThreeShowsNoHandAndNoDots) {
    fr::Prefs::SetInt(game::TutorialManager::TutorialLevel1, 1);  // level 3 was won, level 2 never
    start(2);
    EXPECT_FALSE(hintButtonShown());
    EXPECT_FALSE(handShown());
    for (auto* d : gc().currentLevel->listHintDot) EXPECT_FALSE(d->gameObject()->activeInHierarchy());
}

TEST_F(LevelTwoTest, WrongStrokePlaysTheFailSoundAndDoesNotWin) {
    start(2);
    play(R"({"events": [{"at": 0.1, "drag": [[120, 500], [200, 560], [280, 520], [300, 600]], "duration": 0.8}]})");
    playOut(60);
    EXPECT_FALSE(gc().isWin);
    EXPECT_GE(game::SoundManager::instance->failCount, 1);
}

}  // namespace
}  // namespace spinetest
