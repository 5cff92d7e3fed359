// The bar's hint button on a level without a tutorial of its own, after a
// tutorial level hid it and the next level was loaded in place.
#include "engine/input/ScriptedInput.hpp"
#include "engine/ui/Button.hpp"
#include "tests/game/ui/ScreensFixture.hpp"

namespace screenstest {
namespace {

class HintButtonTest : public ScreensTest {
protected:
    static bool hintButtonShown() { return ui().gamePlay->btnHint->gameObject()->activeInHierarchy(); }
    static bool starShown() { return ui().hintObj && ui().hintObj->activeInHierarchy(); }
    void winWithSolution(int level) {
        auto doc = fr::Resources::LoadFile("levels/Level_" + std::to_string(level) + ".solve.json");
        ASSERT_TRUE(doc);
        ASSERT_TRUE(fr::ScriptedInput::instance().load(*doc));
        fr::ScriptedInput::instance().play();
        for (int i = 0; i < 60 * 20 && !win().isOpen(); ++i) frtest::steps(1);
        ASSERT_TRUE(win().isOpen()) << "level " << level << " was not won";
    }
};

TEST_F(HintButtonTest, LevelSevenShowsItAfterLevelSixIsWonInPlace) {
    start(6);  // a first play: level 6's tutorial hides the button
    ASSERT_EQ(gc().currentLevelID, 6);
    EXPECT_FALSE(hintButtonShown());
    winWithSolution(6);
    wait(1.1);  // the next button unlocks after 1 s
    win().OnClickNextLevel();
    wait(0.7);
    ASSERT_EQ(gc().currentLevelID, 7);
    ASSERT_NE(gc().currentLevel, nullptr);
    EXPECT_TRUE(hintButtonShown());
    EXPECT_TRUE(starShown()) << "the star points at the button";
    EXPECT_TRUE(ui().gamePlay->btnHint->interactable);
}

TEST_F(HintButtonTest, ALevelWithATutorialOfItsOwnStillHidesIt) {
    start(7);
    EXPECT_TRUE(hintButtonShown());
    // Loaded in place, level 53's first play hides it, and the star with it.
    struct Case {
        int level;
        bool shown;
    };
    for (Case c : {Case{53, false}, Case{8, true}, Case{58, false}, Case{9, true}}) {
        gc().LoadLevel(c.level);
        frtest::steps(1);
        ASSERT_NE(gc().currentLevel, nullptr) << "level " << c.level;
        EXPECT_EQ(hintButtonShown(), c.shown) << "level " << c.level;
        EXPECT_FALSE(starShown() && !hintButtonShown()) << "a star beside no button on level " << c.level;
    }
}

}  // namespace
}  // namespace screenstest
