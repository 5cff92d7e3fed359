// Scripted input names the live level's objects and hint dots: paths are
// found under the controller's current level (or the scene's roots with a
// leading "/"), placed through the camera, and checked against a level.
#include "game/core/Markers.hpp"
#include "game/dev/ScriptTargets.hpp"
#include "tests/game/levels/dragPlayFixture.hpp"

namespace leveltest {
namespace {

class ScriptTargetsTest : public LevelPlayTest {};

TEST_F(ScriptTargetsTest, ALevelIsSolvedByNamingWhatToDragWhere) {
    start(3);
    fr::GameObject* pot = find("PoseBefore/Pot");
    ASSERT_NE(pot, nullptr);
    // Two separate routes to the same pixel are compared here: the script target's own conversion
    // and the fixture's screenOf. If they drifted apart, a drag by name would land beside the
    // object that a drag by pixels hits.
    fr::Vec2 at = game::referencePixelsOf(pot->transform());
    fr::Vec2 expected = screenOf(pot->transform().position());
    EXPECT_NEAR(at.x, expected.x, 0.01f);
    EXPECT_NEAR(at.y, expected.y, 0.01f);
    // The leading @ marks a name instead of a pixel pair, and the path is looked up under the live
    // level. The drag begins at 0.5 s and lets go at 1.3 s.
    play(R"({"events": [{"at": 0.5, "drag": ["@PoseBefore/Pot", "@Hints/To"], "duration": 0.8}]})");
    playOut(150);
    EXPECT_FALSE(fr::ScriptedInput::instance().failed());
    EXPECT_TRUE(gc().isWin);
}

TEST_F(ScriptTargetsTest, ALeadingSlashStartsFromTheSceneRoots) {
    start(3);
    fr::GameObject* cam = game::scriptObject("/Main Camera", gc().currentLevelPrefab);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->GetComponent<fr::Camera>(), fr::Camera::main());
    fr::Vec2 at = game::referencePixelsOf(cam->transform());
    // The main camera projects its own position to the middle of the 720 by 1280 reference screen,
    // hence 360 and 640.
    EXPECT_NEAR(at.x, 360, 0.01f);
    EXPECT_NEAR(at.y, 640, 0.01f);
    // The two lookups do not fall back on each other: a scene root is not found without the slash,
    // and a level path is not found with it.
    EXPECT_EQ(game::scriptObject("Main Camera", gc().currentLevelPrefab), nullptr);
    EXPECT_EQ(game::scriptObject("/PoseBefore/Pot", gc().currentLevelPrefab), nullptr);
}

TEST_F(ScriptTargetsTest, TheDotsTraceRunsThroughTheHintDotsInListOrder) {
    start(2);
    const auto& dots = level().listHintDot;
    ASSERT_GE(dots.size(), 2u);
    auto trace = game::scriptTrace("dots", gc().currentLevelPrefab);
    ASSERT_TRUE(trace);
    // The sizes must match before the loop, since it indexes the trace by the dots' count.
    ASSERT_EQ(trace->size(), dots.size());
    for (std::size_t i = 0; i < dots.size(); ++i) {
        fr::Vec2 want = screenOf(dots[i]->transform().position());
        EXPECT_NEAR((*trace)[i].x, want.x, 0.01f) << i;
        EXPECT_NEAR((*trace)[i].y, want.y, 0.01f) << i;
    }
    EXPECT_FALSE(game::scriptTrace("stars", gc().currentLevelPrefab));
}

TEST_F(ScriptTargetsTest, TheCheckNamesEveryPathThatTheLevelLacks) {
    start(3);
    // Event 0 is good, event 1 has a good start but a missing end, and event 2 asks for dots that
    // level 3 cannot give. That makes two errors, numbered from zero and in event order, so the
    // check goes on after its first finding.
    const char* json = R"({"events": [{"at": 0, "tap": "@PoseBefore/Pot"},
        {"at": 1, "drag": ["@PoseBefore/Pot", "@PoseBefore/Lid"], "duration": 1},
        {"at": 2, "trace": "dots", "duration": 1}]})";
    frtest::LogCapture log;
    EXPECT_FALSE(game::checkScriptNames(fr::Json::parse(json), "Level_3.lose.lid.json", gc().currentLevelPrefab));
    auto errors = log.errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Level_3.lose.lid.json: event 1: \"@PoseBefore/Lid\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("Level_3.lose.lid.json: event 2: trace \"dots\""), std::string::npos) << errors[1];
    frtest::LogCapture quiet;
    EXPECT_TRUE(game::checkScriptNames(fr::Json::parse(R"({"events": [{"at": 0, "tap": "@Hints/To"}]})"), "ok.json",
                                       gc().currentLevelPrefab));
    EXPECT_TRUE(quiet.errors().empty());
}

TEST_F(ScriptTargetsTest, APathTheLiveLevelLacksStopsThePlayAndNothingWins) {
    start(3);
    frtest::LogCapture log;
    // The finger is already down when the move at 0.5 s names a missing object, so the play fails
    // in the middle of a touch. The touch count below must still be zero, or a held finger would
    // leak into whatever runs next.
    play(R"({"events": [{"at": 0.2, "down": [250, 870]}, {"at": 0.5, "move": "@PoseBefore/Nothing"},
                        {"at": 0.8, "up": "@Hints/To"}]})");
    playOut(60);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("event 1: \"@PoseBefore/Nothing\""), std::string::npos) << log.errors()[0];
    EXPECT_TRUE(fr::ScriptedInput::instance().failed());
    EXPECT_FALSE(gc().isWin);
    EXPECT_EQ(fr::Input::touchCount(), 0);
}

}  // namespace
}  // namespace leveltest
