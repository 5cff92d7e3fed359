// Start-up of the gameplay scene: the screen fit, the rounding it uses, and
// which level the static flags lead to.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/ui/CanvasScaler.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace spinetest {
namespace {

TEST(GameControllerRound, HalvesGoToTheEvenNeighbour) {
    struct Case {
        float value;
        int digits;
        float expected;
    };
    // 0.125, 0.375 and -0.125 are exact in binary, so they are true ties: 12.5 goes to 12 and 37.5
    // to 38, both even. 0.5625 is no tie, as 56.25 simply rounds to 56.
    for (Case c : {Case{0.125f, 2, 0.12f}, Case{0.375f, 2, 0.38f}, Case{-0.125f, 2, -0.12f}, Case{0.5625f, 2, 0.56f},
                   Case{0.555f, 2, 0.56f}, Case{0.75f, 2, 0.75f}}) {
        EXPECT_FLOAT_EQ(game::GameController::Round(c.value, c.digits), c.expected) << c.value;
    }
}

class StartupTest : public SpineTest {};

TEST_F(StartupTest, ScreenFitByAspect) {
    struct Case {
        int w, h;
        float expected;
    };  // -1: the scene's own value stays
    // Width over height is 0.5625, 0.5 and 0.75. The first is the 9:16 shape and changes nothing,
    // a narrower screen gives 0 and a wider one 1.
    for (Case c : {Case{720, 1280, -1}, Case{640, 1280, 0}, Case{960, 1280, 1}}) {
        fr::Screen::setSize(c.w, c.h);
        game::SectionSettings::SetCurrentLevel(2);
        ASSERT_TRUE(fr::World::get().LoadSceneNow("GamePlay"));
        // 0.3 is a marker that neither branch writes, so finding it afterwards proves the value
        // was left alone.
        gc().canvasScaler->matchWidthOrHeight = 0.3f;  // before Start runs
        frtest::steps(2);
        float want = c.expected < 0 ? 0.3f : c.expected;
        EXPECT_FLOAT_EQ(gc().canvasScaler->matchWidthOrHeight, want) << c.w << "x" << c.h;
        // This scaler gets no marker, so in the unchanged case it is expected at 0.
        EXPECT_FLOAT_EQ(gc().captureCanvasScaler->matchWidthOrHeight, c.expected < 0 ? 0.0f : c.expected);
    }
}

// The stored level is rewritten as well as the controller's number, so a later start begins at 1
// too.
TEST_F(StartupTest, NextAfterTheLastLevelShowsHomeAtLevelOne) {
    game::GameController::firstOpen = false;
    game::GameController::isClickNextLevel = true;
    game::GameController::playBeforeLastLevel = false;  // level 101 itself was won
    start(101);
    EXPECT_EQ(gc().currentLevelID, 1);
    EXPECT_EQ(game::SectionSettings::CurrentLevel(), 1);
    EXPECT_TRUE(gc().Main->activeSelf());
    EXPECT_EQ(gc().currentLevelPrefab, nullptr);
}

// Differs from the test above only in playBeforeLastLevel: the same stored 101 is now played
// instead of wrapping to 1, and the flag is cleared by its use.
TEST_F(StartupTest, NextAfterLevelHundredPlaysTheLastLevel) {
    game::GameController::firstOpen = false;
    game::GameController::isClickNextLevel = true;
    game::GameController::playBeforeLastLevel = true;  // level 100 was won
    frtest::LogCapture log;
    start(101);
    EXPECT_EQ(gc().currentLevelID, 101);
    EXPECT_FALSE(gc().Main->activeSelf());
    EXPECT_FALSE(game::GameController::playBeforeLastLevel);
}

// The game's assets with one level file left out: links to everything else.
class WithoutLevelFile {
public:
    explicit WithoutLevelFile(const std::string& file) {
        namespace fs = std::filesystem;
        fs::path assets = fs::path(FENNRIG_SOURCE_DIR) / "assets";
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("fennrig-without-" + file + "-" + std::to_string(::getpid()));
        // Clears what an earlier run may have left; creating a link that already exists would
        // throw.
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "levels");
        // The levels directory can't be linked whole, or the left-out file would show through it.
        // It is a real directory, filled link by link below.
        for (const auto& e : fs::directory_iterator(assets))
            if (e.path().filename() != "levels") fs::create_symlink(e.path(), dir_ / e.path().filename());
        for (const auto& e : fs::directory_iterator(assets / "levels"))
            if (e.path().filename() != file) fs::create_symlink(e.path(), dir_ / "levels" / e.path().filename());
        fr::Resources::setDataDir(dir_.string());
    }
    ~WithoutLevelFile() {
        // Resources go back to the real assets before the directory they were reading from
        // disappears.
        fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
        std::filesystem::remove_all(dir_);  // the links, not what they point to
    }

private:
    std::filesystem::path dir_;
};

TEST_F(StartupTest, MissingLevelLeavesNoLevelAndOneErrorLine) {
    // Has to follow SetUp, which sets the data directory itself, and precede start(), which reads
    // the level.
    WithoutLevelFile missing("Level_99.json");
    frtest::LogCapture log;
    start(99);
    EXPECT_EQ(gc().currentLevel, nullptr);
    int aboutLevel = 0;  // services may log their own start-up errors
    // Each matching line adds one, so a failure reported twice would fail the test as well.
    for (auto& e : log.errors()) aboutLevel += e.find("Level_99") != std::string::npos;
    EXPECT_EQ(aboutLevel, 1);
    bool named = false;
    for (auto& e : log.errors()) named = named || e.find("levels/Level_99.json") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
}  // namespace spinetest
