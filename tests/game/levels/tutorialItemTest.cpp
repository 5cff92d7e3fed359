// The tutorial item levels 1 and 5 in the real gameplay scene: a first play
// shows the tutorial and hides the bar's hint button; the win stores the
// flag, and the next visit shows the ad hint and the button instead. The
// first move also swaps the tap ripple for the tutorial arrow.
#include "engine/platform/RemoteConfig.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/UIController.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace {

class TutorialItemLevel : public spinetest::SpineTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        fr::remote::setConfig(fr::remote::makeHttpRemoteConfig("http://127.0.0.1:9/remote-config.json", 200));
        fr::EventSystem::install();
    }
    void TearDown() override {
        SpineTest::TearDown();
        fr::remote::setConfig(nullptr);
    }
    static bool hintButtonShown() { return game::UIController::instance->gamePlay->btnHint->gameObject()->activeSelf(); }
    bool shown(const std::string& path) {
        fr::GameObject* g = gc().currentLevel->gameObject()->Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g && g->activeSelf();
    }
};

TEST_P(TutorialItemLevel, TutorialOnAFirstPlayAdHintOnceWon) {
    int n = GetParam();
    start(n);
    ASSERT_NE(gc().currentLevel, nullptr);
    EXPECT_TRUE(shown("Hints"));
    EXPECT_TRUE(shown("Hints/HintTutorial"));
    EXPECT_FALSE(shown("Hints/HintAds"));
    EXPECT_FALSE(hintButtonShown());
    EXPECT_TRUE(shown("Hints/HintTap1"));
    EXPECT_FALSE(shown("Hints/HintArrowTutorial"));

    auto solution = fr::Resources::LoadFile("levels/Level_" + std::to_string(n) + ".solve.json");
    ASSERT_TRUE(solution);
    ASSERT_TRUE(fr::ScriptedInput::instance().load(*solution));
    fr::ScriptedInput::instance().play();
    for (int i = 0; i < 60 * 3 && !shown("Hints/HintArrowTutorial"); ++i) frtest::steps(1);
    EXPECT_TRUE(shown("Hints/HintArrowTutorial")) << "the first move points on";
    EXPECT_FALSE(shown("Hints/HintTap1"));
    for (int i = 0; i < 60 * 15 && !gc().isWin; ++i) frtest::steps(1);
    ASSERT_TRUE(gc().isWin);
    frtest::steps(2);
    EXPECT_EQ(game::TutorialManager::Tutorial(n), 1);

    gc().LoadLevel(n);  // the next visit
    frtest::steps(3);
    ASSERT_NE(gc().currentLevel, nullptr);
    EXPECT_FALSE(shown("Hints"));
    EXPECT_FALSE(shown("Hints/HintTutorial"));
    EXPECT_TRUE(shown("Hints/HintAds"));
    EXPECT_TRUE(hintButtonShown());
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialItemLevel, ::testing::Values(1, 5),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
