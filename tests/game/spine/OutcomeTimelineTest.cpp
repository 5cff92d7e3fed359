// What happens when, for each way an attempt ends: a won drawing level, a
// won pulling level, a failed attempt and a lost level. Every frame the
// test notes the first moment each observable thing happened, on the
// engine's clock, and compares the notes with a table of expected times
// counted from the decisive moment. Each attempt ends in one outcome.
#include <functional>
#include <map>
#include <memory>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/FalsePopup.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/WinPopup.hpp"
#include "tests/game/spine/SpineFixture.hpp"
#include "tests/game/spine/TestLevels.hpp"

namespace spinetest {
namespace {

// Level numbers for the fixture's own levels. They appear in the expected log lines, such as
// "Complete 99".
constexpr int kDrawing = 99, kPulling = 98;
// Negative, so it cannot be mistaken for a time after the decisive moment.
constexpr double kNever = -1;
// About 0.042 s either way: an event two frames off its time passes and one three frames off
// fails.
constexpr double kSlack = 2.5 / 60;  // a delay ends in the first frame at or after its time

// One row of a timetable. The name must match a watch entry, or a log line with "log " in front,
// letter for letter. A kNever row passes whenever its name was not noted, so a misspelt one would
// pass too.
struct Expect {
    const char* what;
    double at;  // seconds after the decisive moment, or kNever
};

// A test starts a level, fills the watch list and clears the notes, then triggers an outcome.
// runFor steps the frames and samples each predicate after every step, and log lines arrive
// through the sink; both end up in seen with the time they first happened. compare then subtracts
// the decisive moment and checks the table.
class Timelines : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        levels = std::make_unique<TestLevels>(
            std::map<int, std::string>{{kDrawing, drawingLevel("isDraw")}, {kPulling, drawingLevel("isPull")}});
        // Log lines become events like the others, under the prefix "log ". The sink runs inside
        // the step that logs, so the note carries that frame's time.
        fr::log::setSink([this](const std::string& line) { note("log " + line); });
    }
    void TearDown() override {
        // The sink holds a pointer to this fixture, so it goes first, before anything it could
        // write to is torn down. The rest is undone in the reverse order of SetUp.
        fr::log::setSink(nullptr);
        levels.reset();
        SpineTest::TearDown();
    }

    // The live level's part at `path` (null once it is gone).
    static fr::GameObject* part(const std::string& path) {
        // Looked up on each call and not kept, because a reload replaces the controller and the
        // level with it.
        auto* c = game::GameController::instance;
        return c && c->currentLevelPrefab ? c->currentLevelPrefab->Find(path) : nullptr;
    }
    // Gives -1 when the part or its image is missing. Predicates that test for 0, or for 0 up to
    // 1, therefore do not take a missing picture for a faded one.
    static float alpha(const std::string& path) {
        fr::GameObject* g = part(path);
        auto* img = g ? g->GetComponent<fr::Image>() : nullptr;
        return img ? img->color.a : -1;
    }
    // False both for an inactive part and for a missing one, so the "hidden" predicates ask part()
    // first.
    static bool active(const std::string& path) {
        fr::GameObject* g = part(path);
        return g && g->activeSelf();
    }
    static game::UIController* ui() { return game::UIController::instance; }
    // Used without a null check, unlike ui(): the sound manager's object is persistent and
    // outlives the scene reload.
    static fr::AudioSource* effects() { return game::SoundManager::instance->audioSource; }
    // Takes the whole list because the voice line is picked at random. An empty list gives false.
    static bool sounding(const std::vector<fr::AudioClip*>& clips) {
        for (auto* c : clips)
            if (effects()->isPlaying(c)) return true;
        return false;
    }

    // Notes the first time something happened.
    void note(const std::string& what) {
        // Later calls change nothing, so a predicate that stays true for many frames keeps the
        // time of its first one.
        if (!seen.count(what)) seen[what] = fr::Time::time();
    }
    // Everything the tables may ask about; predicates see whatever scene is live now.
    void watchEverything() {
        // Kept so that a reload can be recognised by a different controller.
        firstController = &gc();
        // Assigning the whole list drops entries that a test added earlier, so extra ones have to
        // be pushed after this call. Order matters within a frame: "tick gone again" consults the
        // note of "tick shown", since the tick is also invisible before it appears.
        watch = {
            {"state None", [] { return ui() && ui()->currentState == game::UIController::State::None; }},
            {"hint prompt hidden", [] { return ui() && !ui()->hintObj->activeSelf(); }},
            {"hint dots hidden", [] { return part("D1") && !active("D1") && !active("D2"); }},
            {"hint overlay hidden", [] { return part("Hints") && !active("Hints"); }},
            {"tutorial hand hidden",
             [] { return game::TutorialManager::instance && !game::TutorialManager::instance->handObj->activeSelf(); }},
            {"drawn picture fading", [] { return alpha("PoseBefore/Drawn") >= 0 && alpha("PoseBefore/Drawn") < 1; }},
            {"drawn picture gone", [] { return alpha("PoseBefore/Drawn") == 0; }},
            {"coloured picture in", [] { return alpha("PoseBefore/Colour") == 1; }},
            {"title shrunk", [] { return part("Title") && part("Title")->transform().localScale().x == 0; }},
            {"after pose flattened",
             [] { return part("PoseAfter/Happy") && part("PoseAfter/Happy")->transform().localPosition().z == 0; }},
            {"level flattened",
             [] { return part("PoseBefore/Drawn") && part("PoseBefore/Drawn")->transform().localPosition().z == 0; }},
            {"tick showing", [] { return alpha("Tick") > 0; }},
            {"tick shown", [] { return alpha("Tick") == 1; }},
            {"tick gone again", [this] { return seen.count("tick shown") && alpha("Tick") == 0; }},
            {"tick sound", [] { return effects()->isPlaying(game::SoundManager::instance->trueTick); }},
            {"win jingle",
             [] {
                 // The jingle belongs to the level and is gone when the level is, hence the check
                 // before its source is read.
                 auto* j = part("Jingle");
                 return j && j->GetComponent<fr::AudioSource>()->isPlaying();
             }},
            {"poses swapped", [] { return active("PoseAfter") && !active("PoseBefore"); }},
            {"losing pose", [] { return active("PoseLose") && !active("PoseBefore"); }},
            {"lose voice line", [] { return sounding(game::SoundManager::instance->listDialogLose); }},
            {"bar closed", [] { return ui() && !ui()->gamePlay->gameObject()->activeSelf(); }},
            {"win popup open", [] { return ui() && ui()->winPopup->isOpen(); }},
            {"fail popup open", [] { return ui() && ui()->falsePopup->isOpen(); }},
            {"screen covering", [] { return ui() && ui()->fadeScreen->gameObject()->activeSelf(); }},
            {"scene reloaded", [this] { return game::GameController::instance != firstController; }},
        };
    }
    void sample() {
        // Also runs for names already noted; note ignores the repeats.
        for (auto& [name, happened] : watch)
            if (happened()) note(name);
    }
    void runFor(double seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest frame: 2.2 s gives 132 frames
        // even if the product falls slightly below 132.
        for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) {
            frtest::steps(1);
            // Noted before sample and with the same frame time, so whatever the release triggers
            // in that frame gets offset 0.
            if (fr::Input::GetMouseButtonUp(0)) note("release");
            sample();
        }
    }
    // Starts the level with its hints and the tutorial hand showing, as during play.
    void startShowing(int level) {
        start(level);
        game::TutorialManager::instance->CheckTutorialLevel1();
        // The "hidden" events only mean something if the parts are visible first; otherwise they
        // would be noted in the first sample.
        ASSERT_TRUE(active("D1"));
        ASSERT_TRUE(active("Hints"));
        ASSERT_TRUE(game::TutorialManager::instance->handObj->activeSelf());
        watchEverything();
        // The log sink has been noting since SetUp, so lines from loading the level have to go
        // before the attempt begins.
        seen.clear();
    }
    // t0 is the decisive moment on the engine's clock: an event noted at 12.5 with t0 at 12.0 is
    // checked as 0.5. Failures do not stop the loop, so one run reports every row that is off.
    void compare(double t0, const std::vector<Expect>& table) {
        for (const Expect& e : table) {
            auto it = seen.find(e.what);
            // Here never means not within the time the test ran, so runFor has to go on long
            // enough for the unwanted event to show.
            if (e.at == kNever) {
                EXPECT_EQ(it, seen.end()) << e.what << " happened at " << (it != seen.end() ? it->second - t0 : 0);
                continue;
            }
            if (it == seen.end()) {
                ADD_FAILURE() << e.what << " never happened (expected at " << e.at << " s)";
                continue;
            }
            EXPECT_NEAR(it->second - t0, e.at, kSlack) << e.what;
        }
    }

    std::unique_ptr<TestLevels> levels;
    std::map<std::string, double> seen;
    std::vector<std::pair<std::string, std::function<bool()>>> watch;
    // Only compared as an address and not followed, because its object may be gone after a reload.
    const game::GameController* firstController = nullptr;
};

TEST_F(Timelines, WonDrawingLevel) {
    startShowing(kDrawing);
    // A stroke through the hint marker, all of it on the draw box.
    play(R"({"events": [{"at": 0.05, "drag": [[120, 640], [200, 640], [300, 640]], "duration": 0.3}]})");
    // The finger lifts about 0.35 s in, which leaves over 5 s after the release, more than the
    // 3.75 s of the last row.
    runFor(6);
    // Checked first because the lookup below would otherwise insert a release at time 0 and shift
    // the whole table.
    ASSERT_TRUE(seen.count("release"));
    // A drawn level is judged when the finger lifts, so times count from there. The level
    // completes at 0.5, ShowWinPopup is logged 1.25 s later at 1.75, and the popup opens 2 s after
    // that at 3.75, leaving room for the pose swap at 2.0 and the jingle at 2.1.
    compare(seen["release"], {
                                 {"state None", 0},
                                 {"hint dots hidden", 0},
                                 {"tutorial hand hidden", 0},
                                 {"drawn picture fading", 1.0 / 60},
                                 {"hint prompt hidden", 0.1},
                                 {"drawn picture gone", 0.5},
                                 {"coloured picture in", 0.5},
                                 {"title shrunk", 0.5},
                                 {"after pose flattened", 0.5},
                                 {"tick sound", 0.5},
                                 {"tick showing", 0.5 + 1.0 / 60},
                                 {"log Complete 99", 0.5},
                                 {"tick shown", 0.85},
                                 {"log ShowWinPopup", 1.75},
                                 {"poses swapped", 2.0},
                                 {"level flattened", 2.0},
                                 {"tick gone again", 2.1},
                                 {"win jingle", 2.1},
                                 {"bar closed", 3.75},
                                 {"win popup open", 3.75},
                                 {"fail popup open", kNever},
                                 {"losing pose", kNever},
                                 {"log ShowLose", kNever},
                                 {"scene reloaded", kNever},
                             });
}

TEST_F(Timelines, WonPullingLevel) {
    startShowing(kPulling);
    double t0 = fr::Time::time();
    gc().CheckWin();  // as the hero does 0.15 s after meeting the bystander
    // Time moves only with a step, so sampling right after the call gives its immediate effects
    // offset 0 and not one frame.
    sample();
    runFor(3);
    // The same 1.25 s lies between completion (0.1) and ShowWinPopup (1.35), but the popup follows
    // after only 0.25 s, as this kind has no tick, jingle or pose swap to wait for.
    compare(t0, {
                    {"state None", 0},
                    {"hint overlay hidden", 0},
                    {"tutorial hand hidden", 0},
                    {"hint prompt hidden", 0.1},
                    {"log Complete 98", 0.1},
                    {"title shrunk", 0.5},
                    {"log ShowWinPopup", 1.35},
                    {"bar closed", 1.6},
                    {"win popup open", 1.6},
                    {"tick showing", kNever},
                    {"tick sound", kNever},
                    {"win jingle", kNever},
                    {"poses swapped", kNever},
                    {"fail popup open", kNever},
                });
}

TEST_F(Timelines, FailedAttempt) {
    startShowing(kDrawing);
    double t0 = fr::Time::time();
    gc().CheckFalse();  // as an actor reports it
    sample();
    // Runs 0.75 s beyond the reload expected at 1.75, so the checks after the table look at the
    // new scene.
    runFor(2.5);
    // The popup and the voice line come at once. The screen starts to cover at 1.25 and the scene
    // is replaced half a second later.
    compare(t0, {
                    {"state None", 0},
                    {"hint dots hidden", 0},
                    {"fail popup open", 0},
                    {"lose voice line", 0},
                    {"hint prompt hidden", 0.1},
                    {"screen covering", 1.25},
                    {"scene reloaded", 1.75},
                    {"log NextButtonClick", 1.75},
                    {"losing pose", kNever},
                    {"log ShowLose", kNever},
                    {"win popup open", kNever},
                    {"log Complete 99", kNever},
                });
    EXPECT_EQ(gc().currentLevelID, kDrawing) << "the same level again";
    EXPECT_EQ(ui()->currentState, game::UIController::State::Play);
}

TEST_F(Timelines, LostLevel) {
    startShowing(kDrawing);
    double t0 = fr::Time::time();
    gc().CheckLose();  // as a level script reports it
    sample();
    runFor(3);
    // Unlike a failed attempt, a loss opens no popup: it shows the losing pose after 1 s and has
    // the voice line wait for it. The step from covering (1.86) to reload (2.36) is again half a
    // second.
    compare(t0, {
                    {"state None", 0},
                    {"hint dots hidden", 0},
                    {"hint prompt hidden", 0.1},
                    {"losing pose", 1.0},
                    {"lose voice line", 1.0},
                    {"log ShowLose", 1.0},
                    {"screen covering", 1.86},
                    {"scene reloaded", 2.36},
                    {"log NextButtonClick", 2.36},
                    {"fail popup open", kNever},
                    {"win popup open", kNever},
                    {"poses swapped", kNever},
                });
    // gc() now gives the controller of the reloaded scene, so this shows that the same level was
    // loaded again.
    EXPECT_EQ(gc().currentLevelID, kDrawing);
}

// The kind of a level decides what its pictures do when it is won.
TEST_F(Timelines, EachKindStartsItsOwnPoseSequence) {
    struct Case {
        // Names the level flag that drawingLevel turns on, and labels the failures of that pass.
        const char* kind;
        std::vector<Expect> table;
    };
    for (const Case& c :
         {Case{"isDraw", {{"drawn picture fading", 1.0 / 60}, {"coloured picture in", 0.5}, {"poses swapped", 2}}},
          Case{"isEraser",
               {{"rubbed picture hidden", 0},
                {"coloured picture in", 0.5},
                {"poses swapped", 2},
                {"drawn picture fading", kNever}}},
          Case{"isFind", {{"found picture fading", 1.0 / 60}, {"poses swapped", 2}, {"coloured picture in", kNever}}},
          Case{"isDrag", {{"poses swapped", 2}, {"drawn picture fading", kNever}, {"found picture fading", kNever}}},
          Case{"isPull", {{"poses swapped", kNever}, {"drawn picture fading", kNever}}}}) {
        SCOPED_TRACE(c.kind);
        // Lives for one pass, so number 97 stands for a different kind each time while the
        // fixture's 98 and 99 stay as they are.
        TestLevels kindLevel({{97, drawingLevel(c.kind)}});
        // Set again on each pass so that the scene starts on the stored level.
        game::GameController::firstOpen = true;
        start(97);
        ASSERT_NE(gc().currentLevel, nullptr);
        watchEverything();
        // Pushed after watchEverything, which would overwrite it. These two events concern only
        // the erasing and finding kinds.
        watch.push_back({"rubbed picture hidden", [] { return part("PoseBefore/Rubbed") && !active("PoseBefore/Rubbed"); }});
        watch.push_back({"found picture fading", [] { return alpha("PoseBefore/Found") >= 0 && alpha("PoseBefore/Found") < 1; }});
        seen.clear();
        // A stroke's judgement passed, for the kinds that judge one.
        gc().line->setPositionCount(10);
        // Together with the line above, all 10 of 10 points count as inside, and the next line
        // marks the first hint as touched. CheckWin can then be called without playing a stroke.
        gc().totalPointInside = 10;
        gc().currentLevel->listLevelHint[0]->pass = true;
        double t0 = fr::Time::time();
        gc().CheckWin();
        sample();
        // Just past the swap at 2.0, the latest time in these tables.
        runFor(2.2);
        compare(t0, c.table);
    }
}

// The snapshot copy is made in the solved look of its kind, without hints.
TEST_F(Timelines, CaptureCopyShowsTheSolvedLookOfItsKind) {
    struct Case {
        const char* kind;
        bool swapped;
        // Expected opacity of each picture in the copy: 0 is faded out and 1 fully visible.
        float drawn, colour, found;
        bool rubbedShown;
    };
    // Each row differs from the unsolved look only where its kind acts: isDraw trades the drawn
    // picture for the coloured one, isEraser hides the rubbed one, isFind fades the found one,
    // isDrag only swaps the poses and isPull changes none of these.
    for (Case c :
         {Case{"isDraw", true, 0, 1, 1, true}, Case{"isEraser", true, 1, 1, 1, false}, Case{"isFind", true, 1, 0, 0, true},
          Case{"isDrag", true, 1, 0, 1, true}, Case{"isPull", false, 1, 0, 1, true}}) {
        SCOPED_TRACE(c.kind);
        TestLevels kindLevel({{97, drawingLevel(c.kind)}});
        game::GameController::firstOpen = true;
        start(97);
        // 40 frames are 0.67 s, longer than the 0.5 s a won level takes to change its pictures.
        frtest::steps(40);  // the copy's fades have run
        fr::GameObject* copy = gc().currentLevelPrefabForCapture;
        ASSERT_NE(copy, nullptr);
        // Reads from the copy, whereas alpha() looks in the live level.
        auto a = [&](const char* p) { return copy->Find(p)->GetComponent<fr::Image>()->color.a; };
        EXPECT_EQ(copy->Find("PoseAfter")->activeSelf(), c.swapped);
        EXPECT_EQ(copy->Find("PoseBefore")->activeSelf(), !c.swapped);
        EXPECT_FLOAT_EQ(a("PoseBefore/Drawn"), c.drawn);
        EXPECT_FLOAT_EQ(a("PoseBefore/Colour"), c.colour);
        EXPECT_FLOAT_EQ(a("PoseBefore/Found"), c.found);
        // activeSelf is the part's own switch, so it still tells the kinds apart while the parent
        // PoseBefore is inactive.
        EXPECT_EQ(copy->Find("PoseBefore/Rubbed")->activeSelf(), c.rubbedShown);
        // The live level flattens this picture only 2 s after a win; the copy has no such wait.
        EXPECT_EQ(copy->Find("PoseBefore/Drawn")->transform().localPosition().z, 0) << "flattened at once";
        EXPECT_EQ(copy->Find("PoseAfter/Happy")->transform().localPosition().z, 0);
        // Drawing and erasing levels give their hints as dots, the other kinds as the overlay, so
        // the part to check depends on the kind.
        bool drawsDots = std::string(c.kind) == "isDraw" || std::string(c.kind) == "isEraser";
        EXPECT_EQ(copy->Find(drawsDots ? "D1" : "Hints")->activeSelf(), false) << "the copy shows no hints";
        EXPECT_TRUE(active(drawsDots ? "D1" : "Hints")) << "the live level keeps its own";
        EXPECT_TRUE(active("PoseBefore")) << "the live level is untouched";
    }
}

}  // namespace
}  // namespace spinetest
