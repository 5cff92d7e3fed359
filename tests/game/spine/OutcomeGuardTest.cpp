// The controller's rules for the end of an attempt: the first of CheckWin,
// CheckFalse and CheckLose decides it, reports from outside the live level
// are not heard, and nothing of an earlier level (markers touched, a second
// finger) carries into the next one loaded in place.
#include "engine/input/Input.hpp"
#include "game/actors/ManCollider.hpp"
#include "game/ui/FalsePopup.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/WinPopup.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace spinetest {
namespace {

using frtest::steps;

enum class End { Win, Fail, Lose };
const char* name(End e) { return e == End::Win ? "win" : e == End::Fail ? "fail" : "lose"; }

void report(End e) {
    auto& c = *game::GameController::instance;
    if (e == End::Win) c.CheckWin();
    else if (e == End::Fail) c.CheckFalse();
    else c.CheckLose();
}

struct Pair {
    End first, second;
};

class FirstOutcomeDecides : public SpineTest, public ::testing::WithParamInterface<Pair> {};

// Level 10 is judged by its script: CheckWin wins whenever it is called.
TEST_P(FirstOutcomeDecides, TheSecondReportChangesNothing) {
    const Pair p = GetParam();
    SCOPED_TRACE(std::string(name(p.first)) + " then " + name(p.second));
    start(10);
    frtest::LogCapture log;
    report(p.first);
    steps(3);
    report(p.second);
    EXPECT_EQ(gc().isWin, p.first == End::Win);
    EXPECT_EQ(gc().isFalse, p.first == End::Fail);
    EXPECT_EQ(gc().isLose, p.first == End::Lose);
    steps(66);  // 1.15 s after the first report, before any reload
    int completes = 0;
    for (auto& l : log.lines) completes += l == "Complete 10";
    EXPECT_EQ(completes, p.first == End::Win ? 1 : 0);
    EXPECT_EQ(game::UIController::instance->falsePopup->isOpen(), p.first == End::Fail);
    EXPECT_EQ(gc().currentLevel->poseLose->activeSelf(), p.first == End::Lose);
}

INSTANTIATE_TEST_SUITE_P(Pairs, FirstOutcomeDecides,
                         ::testing::Values(Pair{End::Win, End::Lose}, Pair{End::Win, End::Fail}, Pair{End::Fail, End::Win},
                                           Pair{End::Fail, End::Lose}, Pair{End::Lose, End::Win}, Pair{End::Lose, End::Fail}),
                         [](const auto& c) { return std::string(name(c.param.first)) + "Then" + name(c.param.second); });

// A level loaded in place (the level list, a skip's reward) while an outcome
// plays out starts a fresh attempt that the earlier outcome does not touch.
TEST_F(SpineTest, LoadingALevelStartsAnUndecidedAttempt) {
    for (End e : {End::Win, End::Lose}) {
        SCOPED_TRACE(name(e));
        game::GameController::firstOpen = true;  // the scene starts on the stored level
        start(10);
        game::GameController* controller = &gc();
        report(e);
        ASSERT_TRUE(gc().decided());
        steps(3);
        gc().LoadLevel(3);
        steps(3);
        EXPECT_FALSE(gc().decided());
        steps(60 * 5);  // past the loss's reload and the win's popup of level 10
        ASSERT_EQ(game::GameController::instance, controller) << "level 3 was not restarted";
        EXPECT_FALSE(game::UIController::instance->winPopup->isOpen());
        EXPECT_EQ(gc().currentLevelID, 3);
        gc().CheckWin();
        EXPECT_TRUE(gc().isWin) << "level 3 can be won";
    }
}

TEST_F(SpineTest, NoLevelNoOutcome) {
    start(10);
    gc().DestroyLevel();
    gc().CheckWin();
    gc().CheckFalse();
    gc().CheckLose();
    EXPECT_FALSE(gc().decided());
    EXPECT_FALSE(game::UIController::instance->falsePopup->isOpen());
}

TEST_F(SpineTest, OnlyTheLiveLevelIsHeard) {
    start(1);  // a pulling level: its actors report
    fr::GameObject* copy = gc().currentLevelPrefabForCapture;
    ASSERT_NE(copy, nullptr);
    auto* copyHero = copy->Find("Fenn")->GetComponent<game::ManCollider>();
    auto* liveHero = gc().currentLevelPrefab->Find("Fenn")->GetComponent<game::ManCollider>();
    ASSERT_TRUE(copyHero && liveHero);
    struct Case {
        const char* who;
        const fr::Component* reporter;
        bool heard;
    };
    for (Case c : {Case{"the controller itself", nullptr, true}, Case{"the live hero", liveHero, true},
                   Case{"the snapshot copy's hero", copyHero, false},
                   Case{"a screen outside the level", game::UIController::instance, false}})
        EXPECT_EQ(gc().IsLiveReporter(c.reporter), c.heard) << c.who;
    gc().CheckFalse(copyHero);
    gc().CheckWin(copyHero);
    EXPECT_FALSE(gc().decided());
    gc().CheckFalse(liveHero);
    EXPECT_TRUE(gc().isFalse);
}

// An erasing level on a draw box: hint markers at canvas (-200, 0) and
// (200, 200), a sum marker at (0, 0). A stroke over the first hint and the
// sum marker touches both kinds and passes every sum marker, but does not win.
const char* kMarkedLevel = R"({
  "name": "Marked", "rect": {"size": [720, 1280]},
  "components": [{"type": "Level", "isEraser": true, "listLevelHint": ["H", "H2"], "listSumHint": ["S"]}],
  "children": [
    {"name": "DrawBox", "rect": {"size": [600, 600]}, "components": [{"type": "BoxCollider2D", "size": [600, 600]}]},
    {"name": "H", "tag": "LevelHint", "position": [-200, 0], "rect": {"size": [80, 80]},
     "components": [{"type": "LevelHint"}, {"type": "CircleCollider2D", "radius": 40}]},
    {"name": "H2", "tag": "LevelHint", "position": [200, 200], "rect": {"size": [80, 80]},
     "components": [{"type": "LevelHint"}, {"type": "CircleCollider2D", "radius": 40}]},
    {"name": "S", "tag": "LevelSumHint", "position": [0, 0], "rect": {"size": [80, 80]},
     "components": [{"type": "SumLevelHint"}, {"type": "CircleCollider2D", "radius": 40}]}
  ]})";

TEST_F(SpineTest, MarkersTouchedInAnEarlierLevelDoNotLoseLevelEighteen) {
    start(2);
    auto& c = gc();
    c.DestroyLevel();
    c.currentLevelPrefab = fr::Loader::Instantiate(fr::Json::parse(kMarkedLevel), c.levelParent, "marked level");
    c.currentLevel = c.currentLevelPrefab->GetComponent<game::Level>();
    steps(2);
    // Over the hint and the sum marker, missing the second hint: no win.
    play(R"({"events": [{"at": 0.05, "drag": [[160, 640], [420, 640]], "duration": 0.4}]})");
    playOut();
    ASSERT_FALSE(c.decided());
    ASSERT_TRUE(c.isSumHintLose && c.isPassSum && c.isHint) << "the earlier level's markers were touched";

    c.LoadLevel(18);
    steps(3);
    EXPECT_FALSE(c.isSumHintLose);
    EXPECT_FALSE(c.isPassSum);
    EXPECT_FALSE(c.isHint);
    EXPECT_FALSE(c.isSumHint);
    // A release on level 18 that touched none of its sum markers.
    play(R"({"events": [{"at": 0.05, "tap": [360, 400]}]})");
    playOut();
    EXPECT_FALSE(c.isLose);
    EXPECT_FALSE(c.currentLevel->isPlay);
}

TEST_F(SpineTest, MultiTouchIsOffWheneverALevelThatDoesNotZoomLoads) {
    struct Case {
        int from, to;
        bool on;
    };
    for (Case c : {Case{53, 10, false}, Case{53, 53, true}, Case{10, 53, true}, Case{53, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.from) + " then " + std::to_string(c.to));
        game::GameController::firstOpen = true;  // the scene starts on the stored level
        start(c.from);
        ASSERT_EQ(fr::Input::multiTouchEnabled(), c.from == 53);
        gc().LoadLevel(c.to);
        if (!c.on) { EXPECT_FALSE(fr::Input::multiTouchEnabled()) << "at once, before the new level's first frame"; }
        steps(3);
        EXPECT_EQ(fr::Input::multiTouchEnabled(), c.on);
    }
}

}  // namespace
}  // namespace spinetest
