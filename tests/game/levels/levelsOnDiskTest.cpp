// One case for every recorded play under assets/levels, found when the tests
// run: each level loads, its solution wins, and each of its wrong plays
// (Level_N.lose.json, Level_N.lose.<word>.json) ends as its "expect" says.
// A new level or wrong play is tested by being there; no code per level.
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Time.hpp"
#include "game/dev/LevelFiles.hpp"
#include "game/dev/ScriptTargets.hpp"
#include "tests/game/levels/dragPlayFixture.hpp"

namespace game {
// Test names and failure messages show the file, not the bytes.
inline void PrintTo(const RecordedPlay& p, std::ostream* os) { *os << p.file; }
}  // namespace game

namespace leveltest {
namespace {

// Game seconds a play has, once its script is done, to reach a loss or the
// fail popup; a play that must not win is watched this long for a late win.
constexpr double kAfterScript = 10;
constexpr double kNoWinWatch = 3;
constexpr double kLimit = 90;

std::string levelsDir() {
    const char* d = std::getenv("FENNRIG_TEST_ASSETS");
    return std::string(d ? d : FENNRIG_SOURCE_DIR "/assets") + "/levels";
}

class LevelsOnDisk : public LevelPlayTest, public ::testing::WithParamInterface<game::RecordedPlay> {
protected:
    // Plays the file until it ends as expected can be told: an outcome, or
    // the watch after the script is over.
    void playOut(game::PlayEnd expect) {
        auto& script = fr::ScriptedInput::instance();
        double start = fr::Time::time(), done = -1;
        while (!gc().isWin && !gc().isLose && !gc().isFalse) {
            frtest::steps(1);
            double now = fr::Time::time();
            if (done < 0 && script.isFinished()) done = now;
            double wait = expect == game::PlayEnd::NoWin ? kNoWinWatch : kAfterScript;
            if ((done >= 0 && now - done > wait) || now - start > kLimit) break;
        }
    }
};

TEST_P(LevelsOnDisk, EndsAsItSays) {
    const game::RecordedPlay& play = GetParam();
    start(play.level);
    ASSERT_NE(game::GameController::instance, nullptr);
    ASSERT_NE(gc().currentLevel, nullptr) << "Level_" << play.level << ".json does not load";
    ASSERT_EQ(gc().currentLevelID, play.level);

    std::string file = "levels/" + play.file;
    ASSERT_TRUE(fr::assetExists(file)) << play.file << " is missing";
    auto doc = fr::Resources::LoadFile(file);
    ASSERT_TRUE(doc) << play.file;
    game::PlayEnd expect;
    std::string why;
    ASSERT_TRUE(game::playEndOf(play, *doc, expect, why)) << why;
    ASSERT_TRUE(game::checkScriptNames(*doc, play.file, gc().currentLevelPrefab));
    auto& script = fr::ScriptedInput::instance();
    ASSERT_TRUE(script.load(*doc, play.file));
    script.play();
    playOut(expect);
    EXPECT_FALSE(script.failed()) << "a name in " << play.file << " did not resolve";

    const game::GameController& c = gc();
    switch (expect) {
        case game::PlayEnd::Win:
            EXPECT_TRUE(c.isWin) << play.file << " did not win";
            EXPECT_FALSE(c.isLose || c.isFalse) << play.file << " lost or failed";
            break;
        case game::PlayEnd::Lose:
            EXPECT_TRUE(c.isLose) << play.file << " did not end in the losing pose";
            EXPECT_FALSE(c.isWin) << play.file << " won";
            break;
        case game::PlayEnd::Fail:
            EXPECT_TRUE(c.isFalse) << play.file << " did not open the fail popup";
            EXPECT_FALSE(c.isWin) << play.file << " won";
            break;
        case game::PlayEnd::NoWin:
            EXPECT_FALSE(c.isWin) << play.file << " won";
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, LevelsOnDisk, ::testing::ValuesIn(game::recordedPlaysIn(levelsDir())), [](const auto& c) {
    // "Level_2.lose.zigzag.json" -> "Level_2_lose_zigzag"
    std::string name = c.param.file.substr(0, c.param.file.size() - 5);
    return std::regex_replace(name, std::regex("[^A-Za-z0-9]"), "_");
});

// The listing itself: solutions are named even where the file is missing,
// wrong plays by their words, other files ignored.
TEST(RecordedPlaysOnDisk, AreListedByLevelSolutionFirst) {
    frtest::TempDir dir;
    for (const char* f : {"Level_2.json", "Level_2.lose.json", "Level_2.lose.zigzag.json", "Level_10.json", "Level_10.solve.json",
                          "Level_2.solve.json", "Level_7.lose.json", "Level_3.lose.json.bak", "Level_2.lose..json", "notes.txt"})
        std::ofstream(dir.file(f)) << "{}";
    auto plays = game::recordedPlaysIn(dir.path());
    std::vector<std::string> names;
    for (auto& p : plays) names.push_back(std::to_string(p.level) + ":" + p.file + (p.solution ? "*" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"2:Level_2.solve.json*", "2:Level_2.lose.json", "2:Level_2.lose.zigzag.json",
                                               "7:Level_7.lose.json", "10:Level_10.solve.json*"}));
}

TEST(RecordedPlaysOnDisk, ExpectSaysHowAWrongPlayEnds) {
    struct Case {
        const char* json;
        bool solution;
        bool ok;
        game::PlayEnd end;
    };
    const Case cases[] = {
        {R"({"expect": "lose", "events": []})", false, true, game::PlayEnd::Lose},
        {R"({"expect": "fail", "events": []})", false, true, game::PlayEnd::Fail},
        {R"({"expect": "nowin", "events": []})", false, true, game::PlayEnd::NoWin},
        {R"({"events": []})", false, true, game::PlayEnd::NoWin},
        {R"({"events": []})", true, true, game::PlayEnd::Win},
        {R"({"expect": "loose", "events": []})", false, false, game::PlayEnd::NoWin},
        {R"({"expect": 1, "events": []})", false, false, game::PlayEnd::NoWin},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.json);
        game::RecordedPlay play{4, c.solution ? "Level_4.solve.json" : "Level_4.lose.json", c.solution};
        game::PlayEnd end;
        std::string why;
        EXPECT_EQ(game::playEndOf(play, fr::Json::parse(c.json), end, why), c.ok);
        if (c.ok) EXPECT_EQ(end, c.end);
        else EXPECT_NE(why.find("Level_4.lose.json"), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace leveltest
