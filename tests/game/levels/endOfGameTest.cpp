// The end of the game with the real last two levels: level 100 won by its
// recorded solution leads to level 101, and level 101 won the same way
// stores the whole game as won and sends both ways on back to level 1.
#include <string>

#include "engine/data/Resources.hpp"
#include "game/core/Level.hpp"
#include "tests/game/ui/ScreensFixture.hpp"

namespace leveltest {
namespace {

using game::GameController;
using game::SectionSettings;

class EndOfGame : public screenstest::ScreensTest {
protected:
    // Plays the level's recorded solution until the win popup is open.
    void winByItsSolution(int level) {
        ASSERT_NE(gc().currentLevel, nullptr) << "level " << level << " did not load";
        ASSERT_EQ(gc().currentLevelID, level);
        std::string file = "levels/Level_" + std::to_string(level) + ".solve.json";
        auto doc = fr::Resources::LoadFile(file);
        ASSERT_TRUE(doc) << file;
        auto& script = fr::ScriptedInput::instance();
        ASSERT_TRUE(script.load(*doc, file));
        script.play();
        for (int i = 0; i < 60 * 20 && !win().isOpen(); ++i) frtest::steps(1);
        ASSERT_TRUE(win().isOpen()) << "level " << level << " was not won by its solution";
        wait(1.1);  // the next button unlocks after a second
    }
};

// Next in place, and the reload exit: both play 101 after 100 and go back
// to level 1 after 101, with the whole game stored as won only then.
TEST_F(EndOfGame, LevelHundredLeadsToTheLastAndTheLastWrapsToOne) {
    for (bool reload : {false, true}) {
        SCOPED_TRACE(reload ? "through the reload exit" : "next level in place");
        SectionSettings::SetLastLevel(100);
        SectionSettings::SetIsWinAll(false);
        GameController::firstOpen = true;  // a fresh start of the program at a save on level 100
        start(100);
        EXPECT_TRUE(GameController::playBeforeLastLevel) << "level 100 marks the way to the last level";
        winByItsSolution(100);
        EXPECT_EQ(SectionSettings::LastLevel(), 101);
        EXPECT_EQ(SectionSettings::CurrentLevel(), 101);
        EXPECT_FALSE(SectionSettings::IsWinAll()) << "winning 100 is not the end";

        if (reload) win().OnClickNext();
        else win().OnClickNextLevel();
        wait(1.0);
        ASSERT_EQ(gc().currentLevelID, 101);
        ASSERT_NE(gc().currentLevelPrefab, nullptr);
        EXPECT_EQ(gc().currentLevelPrefab->name, "Level_101");
        EXPECT_FALSE(GameController::playBeforeLastLevel);
        EXPECT_FALSE(gc().Main->activeSelf());

        winByItsSolution(101);
        EXPECT_TRUE(SectionSettings::IsWinAll());
        EXPECT_EQ(SectionSettings::LastLevel(), 101);
        EXPECT_EQ(SectionSettings::CurrentLevel(), 101);

        if (reload) win().OnClickNext();
        else win().OnClickNextLevel();
        wait(1.0);
        EXPECT_EQ(gc().currentLevelID, 1);
        EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
        EXPECT_EQ(gc().currentLevelPrefab, nullptr) << "no level is shown after the end";
        EXPECT_TRUE(SectionSettings::IsWinAll());
        if (reload) EXPECT_TRUE(gc().Main->activeSelf()) << "the reload exit ends on the home screen";
        else EXPECT_TRUE(list().isOpen()) << "next in place ends on the level list";
    }
}

}  // namespace
}  // namespace leveltest
