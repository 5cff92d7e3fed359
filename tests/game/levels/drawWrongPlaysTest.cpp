// Levels 2, 4, 6 and 7 in the real gameplay scene: a zig-zag over the whole
// picture and a stroke that passes every marker but strays from the shape
// play out without a win, and the stray one did pass every marker, so the
// share of points on the shape is what turned it down.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace {

struct WrongPlay {
    int level;
    const char* word;  // Level_N.lose.<word>.json
    bool passesEveryMarker;
};

class DrawWrongPlay : public spinetest::SpineTest, public ::testing::WithParamInterface<WrongPlay> {};

TEST_P(DrawWrongPlay, PlaysOutWithoutAWin) {
    const WrongPlay& w = GetParam();
    std::string file = "levels/Level_" + std::to_string(w.level) + ".lose." + w.word + ".json";
    auto doc = fr::Resources::LoadFile(file);
    ASSERT_TRUE(doc) << file;
    EXPECT_EQ(doc->value("expect", ""), "nowin") << file;
    start(w.level);
    game::Level* level = gc().currentLevel;
    ASSERT_NE(level, nullptr);
    ASSERT_FALSE(level->listLevelHint.empty()) << "the level has no must-pass markers";
    ASSERT_TRUE(fr::ScriptedInput::instance().load(*doc, file));
    fr::ScriptedInput::instance().play();
    bool passedAll = false;
    int inside = 0, points = 0;
    for (int i = 0; i < 60 * 20 && !fr::ScriptedInput::instance().isFinished(); ++i) {
        frtest::steps(1);
        if (!gc().drawing) continue;
        passedAll = passedAll || level->PassAllHint();
        inside = gc().totalPointInside;
        points = gc().line->positionCount();
    }
    frtest::steps(240);  // a win would have shown by now
    EXPECT_FALSE(gc().isWin) << file << ": " << inside << " of " << points << " points on the shape";
    EXPECT_FALSE(gc().isLose) << file;
    EXPECT_FALSE(gc().isFalse) << file;
    EXPECT_GT(points, 9) << file << ": too short a stroke to say anything";
    if (w.passesEveryMarker) { EXPECT_TRUE(passedAll) << file << " should pass every marker"; }
}

INSTANTIATE_TEST_SUITE_P(Levels, DrawWrongPlay,
                         ::testing::Values(WrongPlay{2, "zigzag", false}, WrongPlay{2, "stray", true},
                                           WrongPlay{4, "zigzag", false}, WrongPlay{4, "stray", true},
                                           WrongPlay{6, "zigzag", false}, WrongPlay{6, "stray", true},
                                           WrongPlay{7, "zigzag", false}, WrongPlay{7, "stray", true}),
                         [](const auto& c) { return "Level" + std::to_string(c.param.level) + "_" + c.param.word; });

}  // namespace
