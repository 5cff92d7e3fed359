// The small tools level scenes may carry, on the real scene's camera and
// pointer: the draggable end point that wins and stays put, swipe controls
// of a decided level, the moving hint pointers, the hint path, the trail
// spawner, the brush, the finger follower and the text that steps aside.
#include <memory>

#include "engine/physics/BoxCollider.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/LineTools.hpp"
#include "game/core/Markers.hpp"
#include "game/core/ParentLine.hpp"
#include "game/core/Swipe.hpp"
#include "game/core/ViewText.hpp"
#include "tests/game/spine/SpineFixture.hpp"
#include "tests/game/spine/TestLevels.hpp"

namespace spinetest {
namespace {

constexpr int kLevel = 94;                        // a level of no listed kind: any CheckWin wins it
const char* kPrefab = "Prefabs/CrossTVVertical";  // any small resource

// Every test runs on the real GamePlay scene with level 94 loaded, then adds the tool under test
// by hand and drives it with scripted touches. Frames are counted at 60 a second, so script times
// turn into frame counts: 0.1 s is 6 frames.
class SmallTools : public SpineTest {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        // The level table has to stand between the base SetUp, which points the resources at the
        // real assets, and start(), which loads level 94 at once.
        levels = std::make_unique<TestLevels>(std::map<int, std::string>{{kLevel, drawingLevel("isDrag")}});
        start(kLevel);
    }
    void TearDown() override {
        // Released before the base TearDown, the reverse of the order in SetUp.
        levels.reset();
        SpineTest::TearDown();
    }
    // Screen pixels of a world point under the scene's camera (100 pixels a unit, origin at the centre).
    static std::string at(float x, float y) {
        // Holds for the 720x1280 screen the fixture sets, whose centre is (360, 640). Screen y
        // grows downwards, so world y is subtracted: at(2, -2) gives pixel (560, 840). The result
        // is a JSON array, ready to be pasted into a script.
        return "[" + std::to_string(360 + x * 100) + ", " + std::to_string(640 - y * 100) + "]";
    }
    static fr::GameObject* object(const std::string& name, fr::Vec3 pos) {
        fr::GameObject* g = fr::GameObject::Create(name);
        g->transform().setPosition(pos);
        return g;
    }
    // Counts the objects at the top of the scene, not children of some object; the name has to
    // match exactly.
    static int childrenNamed(const std::string& name) {
        int n = 0;
        for (auto& r : fr::World::get().roots()) n += r->name == name;
        return n;
    }
    std::unique_ptr<TestLevels> levels;
};

TEST_F(SmallTools, ParentLineDroppedOnItsTargetWinsAndThenStaysPut) {
    fr::GameObject* target = object("Target", {1, 1, 0});
    fr::GameObject* end = object("End", {1.2f, 1, 0});
    end->transform().SetParent(&gc().currentLevelPrefab->transform(), true);  // the controller hears its live level
    auto* pl = end->AddComponent<game::ParentLine>();
    pl->Pos = &target->transform();
    frtest::steps(2);
    // The finger goes down and up at one spot, pixel (560, 840), about three units from the
    // target, while the end itself stands only 0.2 from it.
    play(R"({"events": [{"at": 0.05, "down": )" + at(2, -2) + R"(}, {"at": 0.15, "up": )" + at(2, -2) + "}]}");
    playOut(3);
    ASSERT_TRUE(pl->isLine);
    EXPECT_TRUE(gc().isWin) << "the drop on the target solves the level";
    // Taken after the win, so the exact comparisons below hold only if the second gesture moves
    // the end by nothing at all.
    fr::Vec3 locked = end->transform().position();
    play(R"({"events": [{"at": 0.05, "drag": [)" + at(-2, -2) + ", " + at(-3, 3) + R"(], "duration": 0.3}]})");
    playOut(3);
    EXPECT_EQ(end->transform().position().x, locked.x) << "a locked end no longer follows the finger";
    EXPECT_EQ(end->transform().position().y, locked.y);
}

TEST_F(SmallTools, SwipesIgnoreGesturesWhileTheLevelIsDecided) {
    auto* sw = object("Control", {0, 0, 0})->AddComponent<game::Swipes>();
    sw->lv = gc().currentLevel;
    frtest::steps(2);
    for (bool decided : {true, false}) {
        SCOPED_TRACE(decided ? "decided" : "playing");
        // The flag reads the other way round from its name: true stands for a decided level here,
        // and swipes count only while it is false.
        sw->lv->isPlay = decided;
        // A move of 100 pixels to the right with no release, so the finger is still down when the
        // flags are read. The last event is at 0.1 s, which the 10 frames below cover.
        play(R"({"events": [{"at": 0.05, "down": [300, 600]}, {"at": 0.1, "move": [400, 600]}]})");
        frtest::steps(10);
        sw->test();
        sw->test_1();
        EXPECT_EQ(sw->swipeRight, !decided);
        EXPECT_EQ(sw->swipe, !decided);
        // Lifts the finger, so that the second round starts with a press of its own.
        play(R"({"events": [{"at": 0.02, "up": [400, 600]}]})");
        frtest::steps(4);
    }
}

TEST_F(SmallTools, HintPointersRunToTheirTargetAndRestartOrComeBack) {
    fr::GameObject* target = object("Target", {2, 0, 0});
    auto* run = object("Pointer", {0, 0, 0})->AddComponent<game::HintMove>();
    run->Pos = &target->transform();
    run->t = 1;
    auto* rub = object("Eraser", {0, 0, 0})->AddComponent<game::HintMoveErase>();
    rub->Pos = &target->transform();
    rub->t = 1;
    frtest::steps(1);
    // With the first frame this makes 31, about half of the one-second run. The bounds below are
    // wide, as they only need to show that the pointer is on its way.
    frtest::steps(30);
    float halfway = run->transform().position().x;
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 2.0f);
    // Now 64 frames in all, about 4 past the end of the run: one pointer is back near 0, the other
    // has just turned round at 2.
    frtest::steps(33);  // a little past the end of the first run
    EXPECT_LT(run->transform().position().x, halfway) << "the run starts again from the start";
    EXPECT_GT(rub->transform().position().x, 1.5f) << "the eraser pointer comes back from the target";
    EXPECT_LT(rub->transform().position().x, 2.0f);
    // Set directly, without CheckWin, so the pointer has to notice the flag by itself in its next
    // frame.
    gc().isWin = true;
    frtest::steps(1);
    EXPECT_FALSE(rub->gameObject()->activeSelf()) << "hidden once the level is won";
    EXPECT_TRUE(run->gameObject()->activeSelf());
}

TEST_F(SmallTools, HintPathIsClosedByItsFirstDot) {
    game::Level* lv = gc().currentLevel;
    lv->listHintDot.push_back(object("D3", {3, -1, 0})->AddComponent<game::HintDot>());
    auto path = lv->HintDotArray();
    // Three dots, two from the level and the one added above, plus the closing point.
    ASSERT_EQ(path.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(path[i].x, lv->listHintDot[i]->transform().position().x);
        EXPECT_FLOAT_EQ(path[i].y, lv->listHintDot[i]->transform().position().y);
    }
    EXPECT_EQ(path[3].x, path[0].x);
    EXPECT_EQ(path[3].y, path[0].y);
}

TEST_F(SmallTools, LineRenderSpawnsATrailAtEachPressAndMovesItUnderTheFinger) {
    auto* lr = object("Plane", {0.5f, 0, 5})->AddComponent<game::LineRender>();
    lr->drawPrefab = kPrefab;
    frtest::steps(1);
    play(R"({"events": [{"at": 0.05, "down": )" + at(1, 1) + R"(}, {"at": 0.2, "move": )" + at(2, 2) + "}]}");
    // Stops at the very frame the trail appears, since its spawn place can be seen only before it
    // starts to follow the finger. The limit of 10 frames keeps a failure from looping forever.
    for (int i = 0; i < 10 && !lr->theTrail; ++i) frtest::steps(1);
    ASSERT_NE(lr->theTrail, nullptr);
    fr::GameObject* first = lr->theTrail;
    EXPECT_EQ(first->transform().parent(), nullptr) << "at the top of the scene";
    EXPECT_FLOAT_EQ(first->transform().position().x, 0.5f) << "spawned where the plane object stands";
    // Still before the move at 0.2 s, which comes at about frame 12, so the finger is at (1, 1).
    frtest::steps(3);
    EXPECT_NEAR(first->transform().position().x, 1, 0.02f) << "then under the finger";
    frtest::steps(10);
    EXPECT_NEAR(first->transform().position().x, 2, 0.02f);
    EXPECT_NEAR(first->transform().position().y, 2, 0.02f);
    EXPECT_FLOAT_EQ(first->transform().position().z, 5) << "on the plane through the object";
    // The second press is far from the first trail, so a trail that still followed the finger
    // would be noticed.
    play(R"({"events": [{"at": 0.02, "up": )" + at(2, 2) + R"(}, {"at": 0.1, "down": )" + at(-1, 0) + "}]}");
    frtest::steps(10);
    EXPECT_NE(lr->theTrail, first);
    EXPECT_NEAR(first->transform().position().x, 2, 0.02f) << "the first trail stays where it was left";
    EXPECT_EQ(childrenNamed("CrossTVVertical"), 2) << "the old trail stays";
}

TEST_F(SmallTools, BrushStampsOncePerHeldFrameOnTheBoxUnderTheFinger) {
    object("Box", {1, 1, 0})->AddComponent<fr::BoxCollider>();
    fr::GameObject* sheet = object("Sheet", {0, 0, 0});
    auto* brush = sheet->AddComponent<game::NewBehaviourScript>();
    brush->Brush = kPrefab;
    brush->BrushSize = 0.3f;
    play(R"({"events": [{"at": 0.02, "down": )" + at(1, 1) + "}]}");
    // Lets the press at 0.02 s arrive first. Only the growth after this point is compared, so the
    // frame of the first stamp doesn't matter.
    frtest::steps(3);
    size_t before = sheet->children().size();
    frtest::steps(5);
    EXPECT_EQ(sheet->children().size(), before + 5) << "one stamp a frame";
    ASSERT_GT(sheet->children().size(), 0u);
    // Stamps are added as children of the sheet, so the last child is the newest one.
    fr::Transform& s = sheet->children().back()->transform();
    EXPECT_NEAR(s.position().x, 1, 0.02f);
    EXPECT_NEAR(s.position().y, 1.1f, 0.02f) << "raised by 0.1";
    EXPECT_FLOAT_EQ(s.localScale().x, 0.3f);
    play(R"({"events": [{"at": 0.02, "up": )" + at(1, 1) + R"(}, {"at": 0.1, "down": )" + at(-2, -2) + "}]}");
    frtest::steps(10);
    // Counted only after the release and the new press at 0.1 s have been played, as the finger
    // was on the box until then.
    size_t off = sheet->children().size();
    frtest::steps(5);
    EXPECT_EQ(sheet->children().size(), off) << "nothing under the finger, nothing stamped";
}

TEST_F(SmallTools, FollowerStaysUnderTheFinger) {
    fr::Transform& cam = fr::Camera::main()->transform();
    // With the camera at -20, ten units in front of it is z -10. The follower starts at z 0, so
    // the check can't pass if it stays where it was. Camera x and y are kept, because at() relies
    // on them.
    cam.setPosition({cam.position().x, cam.position().y, -20});
    fr::GameObject* f = object("Follower", {0, 0, 0});
    f->AddComponent<game::followCamera>();
    play(R"({"events": [{"at": 0.02, "down": )" + at(1.5f, -2) + "}]}");
    frtest::steps(3);
    EXPECT_NEAR(f->transform().position().x, 1.5f, 0.02f);
    EXPECT_NEAR(f->transform().position().y, -2, 0.02f);
    EXPECT_NEAR(f->transform().position().z, -10, 1e-4) << "10 in front of the camera";
}

TEST_F(SmallTools, ViewTextStepsAsideAfterATouchAndComesBackFourSecondsAfterRelease) {
    fr::GameObject* text = object("Question", {0, 3, 0});
    text->AddComponent<game::ViewText>();
    frtest::steps(40);  // it has grown in
    ASSERT_NEAR(text->transform().localScale().x, 1, 1e-3);
    play(R"({"events": [{"at": 0.02, "tap": [100, 100]}]})");
    // 55 frames are about 0.92 s, just under the second of waiting; the 40 after them reach 1.58
    // s, past the shrinking.
    frtest::steps(55);
    EXPECT_NEAR(text->transform().localScale().x, 1, 1e-3) << "no change for a second";
    frtest::steps(40);
    EXPECT_NEAR(text->transform().localScale().x, 0, 1e-3) << "shrunk away";
    frtest::steps(140);  // 3.9 s after the release
    EXPECT_NEAR(text->transform().localScale().x, 0, 1e-3);
    // Ends about 6.4 s after the script began. The tolerance is wider here, 0.01 instead of 0.001,
    // because the text settles gradually.
    frtest::steps(150);  // it settles back from 4 s after the release on
    EXPECT_NEAR(text->transform().localScale().x, 1, 0.01f);
    gc().isWin = true;
    frtest::steps(150);
    EXPECT_NEAR(text->transform().localScale().x, 0, 0.01f) << "gone for good once the level is won";
}

}  // namespace
}  // namespace spinetest
