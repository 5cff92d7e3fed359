// The drag levels past the first ten at the edges their rows give: reaches
// of 0.86 and 1.2 (within is <=, away is >=), the third tap of the counted
// levels, the stretch reaching its target and the rope blocked while an
// item is held.
#include <tuple>

#include "game/core/Swipe.hpp"
#include "game/levels/drag/DragLevel.hpp"
#include "tests/game/levels/dragPlayFixture.hpp"

namespace leveltest {
namespace {

using frtest::steps;

bool decided() {
    auto& c = *game::GameController::instance;
    return c.isWin || c.isLose;
}

// A release of `item` at `dx` world units beside `target` and what it must do.
struct Release {
    int level;
    const char* item;
    const char* handler;
    const char* target;
    float dx;
    enum { Back, Win, Lose } ends;
};

class DropAtTheEdge : public LevelPlayTest, public ::testing::WithParamInterface<Release> {};

TEST_P(DropAtTheEdge, DecidesAsTheRowSays) {
    const Release& r = GetParam();
    start(r.level);
    fr::Transform& t = at(r.item);
    fr::Vec3 home = t.position();
    placeFrom(t, at(r.target), r.dx);
    call(r.handler);
    steps(30);  // delayed results are due by now
    EXPECT_EQ(gc().isWin, r.ends == Release::Win);
    EXPECT_EQ(gc().isLose, r.ends == Release::Lose);
    if (r.ends == Release::Back) {
        EXPECT_NEAR(t.position().x, home.x, 1e-3);
        EXPECT_NEAR(t.position().y, home.y, 1e-3);
        EXPECT_FALSE(level().isPlay);
    }
}

INSTANTIATE_TEST_SUITE_P(Reaches, DropAtTheEdge,
                         ::testing::Values(
                             // 24: the hammer on the piggy bank loses; the spoon is a decoy.
                             Release{24, "PoseBefore/Box/Hammer", "EndDragItem3", "PigSpot", 0.86f, Release::Lose},
                             Release{24, "PoseBefore/Box/Hammer", "EndDragItem3", "PigSpot", 0.861f, Release::Back},
                             Release{24, "PoseBefore/Shelf/Spoon", "EndDragItem2", "PigSpot", 0, Release::Back},
                             // 30: away from Fenn (>= 0.86) and from Mia (>= 1.2) wins.
                             Release{30, "PoseBefore/Clock", "EndDragItem", "FennEar", -0.859f, Release::Back},
                             Release{30, "PoseBefore/Clock", "EndDragItem", "FennEar", -0.86f, Release::Win},
                             Release{30, "PoseBefore/Clock", "EndDragItem", "MiaEar", 1.2f, Release::Win},
                             Release{30, "PoseBefore/Clock", "EndDragItem", "MiaEar", 1.199f, Release::Lose},
                             // 31: the stone on the hive loses.
                             Release{31, "PoseBefore/Stone", "EndDragItem", "Hive", -0.86f, Release::Lose},
                             Release{31, "PoseBefore/Stone", "EndDragItem", "Hive", -0.861f, Release::Back},
                             // 37: the mailbox's slot wins, the birdhouse's hole loses.
                             Release{37, "PoseBefore/Letter", "EndDragItem", "Slot", -0.86f, Release::Win},
                             Release{37, "PoseBefore/Letter", "EndDragItem", "Slot", -0.861f, Release::Back},
                             Release{37, "PoseBefore/Letter", "EndDragItem", "Hole", 0.86f, Release::Lose},
                             Release{37, "PoseBefore/Letter", "EndDragItem", "Hole", 0.861f, Release::Back},
                             // 39: the cheese has to be more than 1.2 from the cat.
                             Release{39, "PoseBefore/Cheese", "EndDragItem", "CatNose", 1.2f, Release::Back},
                             Release{39, "PoseBefore/Cheese", "EndDragItem", "CatNose", 1.201f, Release::Win},
                             // 64: the plug hung within 0.8 of its hook; out of the drain elsewhere it sinks
                             // back; the bucket is a decoy.
                             Release{64, "PoseBefore/Plug", "EndDragItem", "Hook", 0.8f, Release::Win},
                             Release{64, "PoseBefore/Plug", "EndDragItem", "Hook", -0.801f, Release::Back},
                             Release{64, "PoseBefore/Plug", "EndDragItem", "Drain", 2.0f, Release::Back},
                             Release{64, "PoseBefore/Bucket", "EndDragItem1", "Hook", 0, Release::Back},
                             // 69: the green key within 1.0 of the lock; the other five are decoys.
                             Release{69, "PoseBefore/Board/KeyGreen", "EndDragItem", "Lock", -1.0f, Release::Win},
                             Release{69, "PoseBefore/Board/KeyGreen", "EndDragItem", "Lock", -1.001f, Release::Back},
                             Release{69, "PoseBefore/Board/KeyRed", "EndDragItem2", "Lock", 0, Release::Back},
                             Release{69, "PoseBefore/Board/KeyOrange", "EndDragItem6", "Lock", 0, Release::Back},
                             // 73: the carrot within 0.68 of the snowman's nose.
                             Release{73, "PoseBefore/Carrot", "EndDragItem", "Nose", -0.68f, Release::Win},
                             Release{73, "PoseBefore/Carrot", "EndDragItem", "Nose", -0.681f, Release::Back},
                             // 74: either nest within 0.68.
                             Release{74, "PoseBefore/Ground/Chick", "EndDragItem", "NestLeft", 0.68f, Release::Win},
                             Release{74, "PoseBefore/Ground/Chick", "EndDragItem", "NestLeft", 0.681f, Release::Back},
                             Release{74, "PoseBefore/Ground/Chick", "EndDragItem", "NestRight", -0.68f, Release::Win},
                             Release{74, "PoseBefore/Ground/Chick", "EndDragItem", "NestRight", -0.681f, Release::Back},
                             // 80: the scissors within 0.9 of the high shelf; away from the baby but lower they go
                             // back; the toys are decoys wherever they go.
                             Release{80, "PoseBefore/Mat/Scissors", "EndDragItem", "Shelf", 0.9f, Release::Win},
                             Release{80, "PoseBefore/Mat/Scissors", "EndDragItem", "Shelf", -0.901f, Release::Back},
                             Release{80, "PoseBefore/Mat/Scissors", "EndDragItem", "Baby", 2.0f, Release::Back},
                             Release{80, "PoseBefore/Mat/Teddy", "EndDragItem1", "Shelf", 0, Release::Back},
                             Release{80, "PoseBefore/Mat/Ball", "EndDragItem3", "Baby", -2.0f, Release::Back}));

// Level 74: the chick shows in the nest it was dropped in.
TEST_F(LevelPlayTest, LevelSeventyFourChickStaysInTheNestItReached) {
    start(74);
    for (auto [nest, shown, other] :
         {std::tuple{"NestLeft", "Scene/ChickLeft", "Scene/ChickRight"}, {"NestRight", "Scene/ChickRight", "Scene/ChickLeft"}}) {
        restart(74);
        placeFrom(at("PoseBefore/Ground/Chick"), at(nest), 0.3f);
        call("EndDragItem");
        EXPECT_TRUE(gc().isWin) << nest;
        EXPECT_TRUE(find(shown)->activeSelf()) << nest;
        EXPECT_FALSE(find(other)->activeSelf()) << nest;
    }
}

// Level 69's switch turns the light on and off again, as often as asked.
TEST_F(LevelPlayTest, LevelSixtyNineSwitchTogglesTheLight) {
    start(69);
    fr::GameObject* dark = find("PoseBefore/Dark");
    fr::GameObject* light = find("PoseBefore/Light");
    for (int i = 0; i < 2; ++i) {
        call("TapItem");
        EXPECT_FALSE(dark->activeSelf());
        EXPECT_TRUE(light->activeSelf());
        call("TapItem1");
        EXPECT_TRUE(dark->activeSelf());
        EXPECT_FALSE(light->activeSelf());
    }
}

// The counted taps: two taps shake and decide nothing, the third wins.
struct Counted {
    int level;
    const char* shown;  // what the third tap shows
};

class ThirdTap : public LevelPlayTest, public ::testing::WithParamInterface<Counted> {};

TEST_P(ThirdTap, WinsAndNotBefore) {
    start(GetParam().level);
    fr::GameObject* shown = find(GetParam().shown);
    call("TapItem");
    call("TapItem");
    steps(5);
    EXPECT_FALSE(decided());
    EXPECT_FALSE(shown->activeSelf());
    call("TapItem");
    steps(5);
    EXPECT_TRUE(gc().isWin);
    EXPECT_TRUE(shown->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Taps, ThirdTap, ::testing::Values(Counted{24, "PoseBefore/PigCoin"}, Counted{31, "PoseBefore/Apple"}));

// Level 84: the third tap on Fenn decides when a pass of the shake ends,
// not at the tap; taps on Mia shake her and count for nothing.
TEST_F(LevelPlayTest, LevelEightyFourWakesWhenAShakePassEndsAfterTheThirdTap) {
    start(84);
    for (int i = 0; i < 3; ++i) call("TapItem1");
    call("TapItem");
    call("TapItem");
    steps(120);
    EXPECT_FALSE(decided()) << "two taps on Fenn and three on Mia";
    call("TapItem");
    EXPECT_FALSE(gc().isWin) << "not at the tap";
    EXPECT_FALSE(find("PoseBefore/Fenn/Awake")->activeSelf());
    steps(30);  // a pass of the shake is 0.45 s
    EXPECT_TRUE(gc().isWin);
    EXPECT_TRUE(find("PoseBefore/Fenn/Awake")->activeSelf());
    EXPECT_FALSE(find("PoseBefore/Fenn/Asleep")->activeSelf());
}

// Level 96: while the balloon is held its rope cannot be cut, even by a
// drag across it; once it is let go, a swipe down the rope (between its
// ballast bags, which a wider swipe would cut) wins.
TEST_F(LevelPlayTest, LevelNinetySixRopeIsBlockedWhileTheBalloonIsHeld) {
    start(96);
    fr::Vec3 home = at("PoseBefore/Tied/Balloon").localPosition();
    replay("Level_96.lose.held.json", 10);
    EXPECT_FALSE(decided());
    EXPECT_NE(level().gameObject()->Find("PoseBefore/Tied/Rope"), nullptr) << "the rope is still there";
    EXPECT_NEAR(at("PoseBefore/Tied/Balloon").localPosition().y, home.y, 1e-3) << "let go, it went back";
    fr::Vec3 rope = at("PoseBefore/Tied/Rope").position();
    dragPath({rope + fr::Vec3{0, 0.3f, 0}, rope});
    steps(5);
    EXPECT_TRUE(gc().isWin);
    EXPECT_TRUE(level().isItem) << "level 96 is done by isItem";
    EXPECT_TRUE(find("PoseBefore/Flying")->activeSelf());
    EXPECT_FALSE(find("PoseBefore/Tied")->activeSelf());
}

// The stone on the hive decides at the release: a third tap before the
// loss is reported does not turn it into a win.
TEST_F(LevelPlayTest, LevelThirtyOneStoneOnTheHiveIsNotOvertakenByATap) {
    start(31);
    call("TapItem");
    call("TapItem");
    placeFrom(at("PoseBefore/Stone"), at("Hive"), 0);
    call("EndDragItem");
    EXPECT_TRUE(find("PoseBefore/Bees")->activeSelf());
    call("TapItem");
    EXPECT_FALSE(find("PoseBefore/Apple")->activeSelf());
    steps(20);
    EXPECT_TRUE(gc().isLose);
    EXPECT_FALSE(gc().isWin);
}

// Level 38: each downward drag event stretches the tongue by 0.025 of its
// y scale while its tip is 0.1 or more from the fly; closer, it wins.
class LevelThirtyEight : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        start(38);
        drag = static_cast<game::DragLevel*>(&level());
    }
    fr::Transform& tongue() { return at("PoseBefore/Tongue"); }
    // Puts the fly `d` below the tongue's tip as it is now.
    void flyAt(float d) {
        fr::Vec3 tip = at("PoseBefore/Tongue/Tip").position();
        at("PoseBefore/Fly").setPosition({tip.x, tip.y - d, tip.z});
    }
    game::DragLevel* drag = nullptr;
};

TEST_F(LevelThirtyEight, OnlyADownwardDragStretches) {
    float y = tongue().localScale().y;
    call("DragItem");
    EXPECT_FLOAT_EQ(tongue().localScale().y, y) << "no direction latched yet";
    drag->swipes->swipeDown = true;
    call("DragItem");
    call("DragItem");
    EXPECT_NEAR(tongue().localScale().y, y + 0.05f, 1e-5);
    EXPECT_FLOAT_EQ(tongue().localScale().x, 1.0f);
    EXPECT_FALSE(decided());
}

TEST_F(LevelThirtyEight, TheTipAtTheReachStillGrowsJustInsideWins) {
    drag->swipes->swipeDown = true;
    flyAt(0.1f);
    float y = tongue().localScale().y;
    call("DragItem");
    EXPECT_NEAR(tongue().localScale().y, y + 0.025f, 1e-5);
    EXPECT_FALSE(decided());
    flyAt(0.099f);
    call("DragItem");
    EXPECT_NEAR(tongue().localScale().y, y + 0.025f, 1e-5) << "the winning event does not grow";
    EXPECT_TRUE(gc().isWin);
    call("DragItem");
    EXPECT_NEAR(tongue().localScale().y, y + 0.025f, 1e-5) << "done: no more growth";
}

TEST_F(LevelThirtyEight, ADownwardDragFromTheMouthReachesTheFly) {
    replay("Level_38.solve.json", 10);
    EXPECT_TRUE(gc().isWin);
    EXPECT_GT(tongue().localScale().y, 2.0f);
}

TEST_F(LevelThirtyEight, CuttingTheThreadLosesAndStopsTheSwipe) {
    replay("Level_38.lose.json", 10);
    EXPECT_TRUE(gc().isLose);
    EXPECT_FALSE(level().gameObject()->GetComponent<game::Swipe>()->enabled());
    EXPECT_TRUE(find("PoseBefore/SpiderFly")->activeSelf());
}

}  // namespace
}  // namespace leveltest
