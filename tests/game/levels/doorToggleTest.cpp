// Level 15's own rule: a tap on the shut doors opens them, a tap on the open
// doors shuts them, and neither acts once the level is done (its isPlay set,
// or the level won). What wins is the stroke, judged by the controller and
// played by the level's files on disk.
#include "tests/game/levels/dragPlayFixture.hpp"

namespace leveltest {
namespace {

using frtest::steps;

class DoorToggleTest : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        start(15);
    }
    bool shut() { return find("PoseBefore/Doors")->activeSelf(); }
    bool open() { return find("PoseBefore/DoorsOpen")->activeSelf(); }
    void expectShut(bool isShut, const char* when) {
        EXPECT_EQ(shut(), isShut) << when;
        EXPECT_EQ(open(), !isShut) << when;  // exactly one picture of the doors
    }
};

TEST_F(DoorToggleTest, EachTapSwingsTheDoorsItIsMadeFor) {
    expectShut(true, "at the start");
    struct Step {
        const char* handler;
        bool shutAfter;
    };
    for (Step s : {Step{"TapOpen", false}, Step{"TapClose", true}, Step{"TapOpen", false}, Step{"TapOpen", false},
                   Step{"TapClose", true}, Step{"TapClose", true}}) {
        call(s.handler);
        expectShut(s.shutAfter, s.handler);
    }
}

TEST_F(DoorToggleTest, OnceIsPlayIsSetNeitherTapActs) {
    for (bool startShut : {true, false}) {
        restart(15);
        if (!startShut) call("TapOpen");
        level().isPlay = true;
        call("TapOpen");
        call("TapClose");
        expectShut(startShut, startShut ? "shut, then isPlay" : "open, then isPlay");
    }
}

TEST_F(DoorToggleTest, AfterTheWinTheDoorsStayOpen) {
    replay("Level_15.solve.json", 5);
    ASSERT_TRUE(gc().isWin);
    call("TapClose");
    steps(2);
    expectShut(false, "a tap after the win");
}

TEST_F(DoorToggleTest, TheRealDoorsAnswerTheirTaps) {
    play(R"({"events": [{"at": 0.1, "tap": "@PoseBefore/Doors"}]})");
    playOut(2);
    expectShut(false, "a tap on the shut doors");
    play(R"({"events": [{"at": 0.1, "tap": [360, 750]}]})");  // the pipes between the open doors
    playOut(2);
    expectShut(false, "a tap inside the cabinet");
    play(R"({"events": [{"at": 0.1, "tap": "@PoseBefore/DoorsOpen/Right"}]})");
    playOut(2);
    expectShut(true, "a tap on an open door");
}

}  // namespace
}  // namespace leveltest
