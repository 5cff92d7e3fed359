// The drawn stroke and its judgement, on small levels built in the test.
#include "engine/render/LineRenderer.hpp"
#include "game/sound/SoundManager.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace spinetest {
namespace {

// A level with a 600 x 600 draw box in the middle of the screen, a hint
// marker at canvas (-200, 0) and, for erasing, a sum marker at (0, 0).
const char* kLevel = R"({
  "name": "TestLevel", "rect": {"size": [720, 1280]},
  "components": [{"type": "Level", "%KIND%": true, "listLevelHint": %HINTS%, "listSumHint": %SUMS%}],
  "children": [
    {"name": "DrawBox", "rect": {"size": [600, 600]}, "components": [{"type": "BoxCollider2D", "size": [600, 600]}]},
    {"name": "H", "tag": "LevelHint", "position": [-200, 0], "rect": {"size": [80, 80]},
     "components": [{"type": "LevelHint"}, {"type": "CircleCollider2D", "radius": 40}]},
    {"name": "S", "tag": "LevelSumHint", "position": [0, 0], "rect": {"size": [80, 80]},
     "components": [{"type": "SumLevelHint"}, {"type": "CircleCollider2D", "radius": 40}]}
  ]})";

// Fills the three placeholders of the template as plain text. `kind` becomes a flag name of the
// Level component, while `hints` and `sums` must be JSON arrays of child names, such as ["H"].
// With "[]" the marker object is still in the level but in no list.
std::string levelJson(const std::string& kind, const std::string& hints, const std::string& sums) {
    std::string s = kLevel;
    // Replaces the first match only, which is enough as each key stands once in kLevel. A key that
    // is not found makes `replace` throw std::out_of_range.
    auto put = [&](const std::string& key, const std::string& v) { s.replace(s.find(key), key.size(), v); };
    put("%KIND%", kind);
    put("%HINTS%", hints);
    put("%SUMS%", sums);
    return s;
}

class StrokeTest : public SpineTest {
protected:
    void drag(const std::string& points, float duration) {
        play(R"({"events": [{"at": 0.05, "drag": )" + points + R"(, "duration": )" + std::to_string(duration) + "}]}");
        playOut();
    }
};

TEST_F(StrokeTest, InsideShareDecidesAtEightyFivePercent) {
    struct Case {
        int inside, points;
        bool wins;
    };
    // The limit itself wins: 17 of 20 and 850 of 1000 are both exactly 0.85, while 849 of 1000 is
    // 0.849 and loses.
    for (Case c : {Case{17, 20, true}, Case{849, 1000, false}, Case{850, 1000, true}}) {
        start(2);
        ASSERT_NE(useLevel(levelJson("isDraw", "[]", "[]")), nullptr);
        // Both counts are set by hand, so CheckWin judges the share without a stroke being played.
        // The level lists no markers, which leaves the share alone to decide.
        gc().line->setPositionCount(c.points);
        gc().totalPointInside = c.inside;
        gc().CheckWin();
        EXPECT_EQ(gc().isWin, c.wins) << c.inside << " of " << c.points;
    }
}

TEST_F(StrokeTest, ShortStrokesNeverJudgeAndLongerOnesDo) {
    start(2);
    ASSERT_NE(useLevel(levelJson("isDraw", "[]", "[]")), nullptr);
    // On a level without listed markers a judged stroke on the box would win, so isWin staying
    // false shows that the single point was not judged.
    play(R"({"events": [{"at": 0.05, "tap": [300, 640]}]})");
    playOut();
    EXPECT_FALSE(gc().isWin) << "a one-point stroke was judged";
    drag("[[300, 640], [360, 640]]", 0.1f);
    EXPECT_GT(gc().pointsList.size(), 2u);
    EXPECT_TRUE(gc().isWin) << "a stroke of " << gc().pointsList.size() << " points on the draw box should win";
}

TEST_F(StrokeTest, LosingLongStrokePlaysTheFailSoundOnce) {
    start(2);
    ASSERT_NE(useLevel(levelJson("isDraw", "[\"H\"]", "[]")), nullptr);
    int before = game::SoundManager::instance->failCount;
    // The box covers screen x 60 to 660 and y 340 to 940, so the whole stroke lies inside it. The
    // marker reaches only from x 120 to 200, so missing it is the one reason to lose.
    drag("[[300, 500], [400, 500], [400, 800]]", 0.6f);  // misses the hint marker
    EXPECT_FALSE(gc().isWin);
    EXPECT_EQ(game::SoundManager::instance->failCount, before + 1);
    EXPECT_EQ(gc().line->positionCount(), 0) << "the pen is cleared after a stroke";
}

TEST_F(StrokeTest, ErasingStrokeOverASumMarkerDoesNotWinAndTheNextStartsClean) {
    start(2);
    game::Level* lv = useLevel(levelJson("isEraser", "[\"H\"]", "[\"S\"]"));
    ASSERT_NE(lv, nullptr);
    // Canvas (-200, 0) is screen (160, 640) and canvas (0, 0) is (360, 640): the stroke runs from
    // one marker's centre to the other's.
    drag("[[160, 640], [360, 640]]", 0.4f);  // over the hint and the sum marker
    EXPECT_FALSE(gc().isWin);
    EXPECT_TRUE(gc().isSumHintLose);
    EXPECT_FALSE(gc().isSumHint) << "cleared at the end of each erasing stroke";
    EXPECT_FALSE(lv->listLevelHint[0]->pass);
    EXPECT_FALSE(lv->listSumHint[0]->pass);
    // At x 160 this stays 200 px from the sum marker. It must win although the stroke before left
    // isSumHintLose set.
    drag("[[160, 700], [160, 560]]", 0.3f);  // the hint alone
    EXPECT_TRUE(gc().isWin);
}

// The tests above that pass "[]" rely on this: an empty list must not block a win.
TEST_F(StrokeTest, EmptyMarkerListsCountAsPassed) {
    start(2);
    game::Level* lv = useLevel(levelJson("isDraw", "[]", "[]"));
    ASSERT_NE(lv, nullptr);
    EXPECT_TRUE(lv->PassAllHint());
    EXPECT_TRUE(lv->PassAllSumHint());
}

TEST_F(StrokeTest, CheckWinTwiceStartsOneSequence) {
    start(2);
    ASSERT_NE(useLevel(levelJson("isPull", "[]", "[]")), nullptr);
    frtest::LogCapture log;
    // Both calls come before any frame is stepped, so the second meets a sequence that has only
    // just been started.
    gc().CheckWin();
    gc().CheckWin();
    frtest::steps(60);
    int completes = 0;
    // `rfind` from position 0 matches only at the start of the line, and each match adds 1.
    for (auto& l : log.lines) completes += l.rfind("Complete ", 0) == 0;
    EXPECT_EQ(completes, 1);
}

}  // namespace
}  // namespace spinetest
