// Strokes one after another on one level: each starts afresh (its points,
// its inside count, every marker unpassed), strokes of one or two points
// are never judged, and only a losing stroke of more than nine points
// plays the fail sound.
#include <memory>

#include "engine/render/LineRenderer.hpp"
#include "game/sound/SoundManager.hpp"
#include "tests/game/spine/SpineFixture.hpp"
#include "tests/game/spine/TestLevels.hpp"

namespace spinetest {
namespace {

// A band of draw box across the middle (screen y 540 to 740) with a hint
// marker at each end: screen (160, 640) and (560, 640).
const char* kTwoMarkers = R"({
  "name": "TwoMarkers", "rect": {"size": [720, 1280]},
  "components": [{"type": "Level", "isDraw": true, "listLevelHint": ["H1", "H2"]}],
  "children": [
    {"name": "Band", "rect": {"size": [600, 200]}, "components": [{"type": "BoxCollider2D", "size": [600, 200]}]},
    {"name": "H1", "tag": "LevelHint", "position": [-200, 0], "rect": {"size": [60, 60]},
     "components": [{"type": "LevelHint"}, {"type": "CircleCollider2D", "radius": 30}]},
    {"name": "H2", "tag": "LevelHint", "position": [200, 0], "rect": {"size": [60, 60]},
     "components": [{"type": "LevelHint"}, {"type": "CircleCollider2D", "radius": 30}]}
  ]})";

// The same band without markers: any stroke that is judged on it wins.
const char* kNoMarkers = R"({
  "name": "NoMarkers", "rect": {"size": [720, 1280]},
  "components": [{"type": "Level", "isDraw": true}],
  "children": [
    {"name": "Band", "rect": {"size": [600, 200]}, "components": [{"type": "BoxCollider2D", "size": [600, 200]}]}
  ]})";

class StrokeSequence : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        levels = std::make_unique<TestLevels>(std::map<int, std::string>{{96, kTwoMarkers}, {95, kNoMarkers}});
    }
    void TearDown() override {
        levels.reset();
        SpineTest::TearDown();
    }
    // A stroke of exactly `points` points along y = 640 from x, 12 px apart,
    // one move every other frame (a held finger that does not move adds none).
    void stroke(float x, int points) {
        const float y = 640;
        std::string ev = R"({"at": 0.05, "down": [)" + std::to_string(x) + ", " + std::to_string(y) + "]}";
        double at = 0.05;
        for (int i = 1; i < points; ++i) {
            at += 2.0 / 60;
            ev += R"(, {"at": )" + std::to_string(at) + R"(, "move": [)" + std::to_string(x + 12 * i) + ", " + std::to_string(y) +
                  "]}";
        }
        at += 2.0 / 60;
        ev += R"(, {"at": )" + std::to_string(at) + R"(, "up": [)" + std::to_string(x + 12 * (points - 1)) + ", " +
              std::to_string(y) + "]}";
        play(R"({"events": [)" + ev + "]}");
        playOut(2);
    }
    std::unique_ptr<TestLevels> levels;
};

TEST_F(StrokeSequence, EveryStrokeStartsAfresh) {
    start(96);
    ASSERT_NE(gc().currentLevel, nullptr);
    game::Level* lv = gc().currentLevel;
    struct Row {
        const char* stroke;
        float x;
        int points;
        bool wins;
    };
    for (Row r : {Row{"through the left marker only", 150, 12, false}, Row{"through the right marker only", 520, 8, false},
                  Row{"through both markers", 150, 36, true}}) {
        SCOPED_TRACE(r.stroke);
        stroke(r.x, r.points);
        EXPECT_EQ(gc().isWin, r.wins);
        ASSERT_EQ(int(gc().pointsList.size()), r.points) << "the list holds this stroke's points only";
        float firstX = gc().pointsList.front().x + gc().line->transform().position().x;
        EXPECT_NEAR(firstX, (r.x - 360) / 100, 0.01f);
        if (r.wins) break;
        EXPECT_EQ(gc().totalPointInside, 0) << "the inside count starts again";
        EXPECT_FALSE(lv->listLevelHint[0]->pass);
        EXPECT_FALSE(lv->listLevelHint[1]->pass);
        EXPECT_EQ(gc().line->positionCount(), 0);
    }
}

// While a stroke is drawn, its inside count is its own.
TEST_F(StrokeSequence, InsideCountOfASecondStrokeIsOnlyItsOwn) {
    start(96);
    stroke(150, 30);  // all on the band, through the left marker: not won
    ASSERT_FALSE(gc().isWin);
    play(R"({"events": [{"at": 0.05, "down": [420, 640]}, {"at": 0.1, "move": [440, 640]},
                       {"at": 0.15, "move": [460, 640]}]})");
    frtest::steps(15);
    EXPECT_EQ(gc().line->positionCount(), 3);
    EXPECT_EQ(gc().totalPointInside, 3);
}

TEST_F(StrokeSequence, ShortStrokesAreNotJudgedAndOnlyLongLosingOnesSound) {
    struct Row {
        int level;
        int points;
        bool wins;
        int failSounds;
    };
    for (Row r : {Row{95, 1, false, 0}, Row{95, 2, false, 0}, Row{95, 3, true, 0}, Row{96, 3, false, 0}, Row{96, 9, false, 0},
                  Row{96, 10, false, 1}, Row{95, 10, true, 0}}) {
        SCOPED_TRACE(std::to_string(r.points) + " points on level " + std::to_string(r.level));
        game::GameController::firstOpen = true;
        start(r.level);
        int before = game::SoundManager::instance->failCount;
        stroke(300, r.points);
        EXPECT_EQ(int(gc().pointsList.size()), r.points);
        EXPECT_EQ(gc().isWin, r.wins);
        EXPECT_EQ(game::SoundManager::instance->failCount - before, r.failSounds);
    }
}

}  // namespace
}  // namespace spinetest
