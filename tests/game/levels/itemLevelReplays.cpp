// Levels 1, 5 and 9 in the real gameplay scene: each recorded solution wins
// and each recorded wrong play ends in the fail popup, never in a win.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/ui/EventSystem.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace {

struct Replay {
    int level;
    const char* file;  // under assets/levels
    bool wins;
};

class ItemLevelReplay : public spinetest::SpineTest, public ::testing::WithParamInterface<Replay> {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        fr::EventSystem::install();  // taps and drags reach the level's items
    }
    static std::string read(const std::string& name) {
        std::ifstream in(std::string(FENNRIG_SOURCE_DIR) + "/assets/levels/" + name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_P(ItemLevelReplay, EndsAsRecorded) {
    const Replay& r = GetParam();
    start(r.level);
    ASSERT_NE(game::GameController::instance, nullptr);
    ASSERT_NE(gc().currentLevel, nullptr);
    ASSERT_EQ(gc().currentLevelID, r.level);
    play(read(r.file));
    // Up to 15 s of play: the outcome is decided well within it.
    for (int i = 0; i < 60 * 15 && !gc().isWin && !gc().isFalse && !gc().isLose; ++i) frtest::steps(1);
    EXPECT_EQ(gc().isWin, r.wins);
    EXPECT_EQ(gc().isFalse, !r.wins) << "a wrong play of a pulling level opens the fail popup";
    EXPECT_FALSE(gc().isLose);
}

INSTANTIATE_TEST_SUITE_P(Levels, ItemLevelReplay,
                         ::testing::Values(Replay{1, "Level_1.solve.json", true}, Replay{5, "Level_5.solve.json", true},
                                           Replay{5, "Level_5.lose.json", false}, Replay{9, "Level_9.solve.json", true},
                                           Replay{9, "Level_9.lose.json", false}),
                         [](const auto& c) {
                             return "Level" + std::to_string(c.param.level) + (c.param.wins ? "Solution" : "WrongPlay");
                         });

}  // namespace
