// The wire panel of level 58: an end connects within 0.35 of its own socket
// and springs back from anywhere else; a connection takes both loose ends of
// its wire; the last one closes the panel, wins, and ends the tutorial. The
// wobbling item of 88 and the straight wires of 95 are at the end.
#include <cmath>

#include "engine/input/Input.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/wire/WirePanel.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/UIController.hpp"
#include "tests/game/levels/dragPlayFixture.hpp"

namespace leveltest {
namespace {

using frtest::steps;

class WirePanelTest : public LevelPlayTest {
protected:
    void open() {
        start(58);
        wp = &static_cast<game::WirePanel&>(level());
        call("TapToShowElectricalPanel");
        steps(90);  // 1.25 s of growth
    }
    // Drops end `id` `dx` world units right of `socket` and releases it.
    void drop(int id, const fr::Transform& socket, float dx) {
        call("Drag", id);
        placeFrom(wp->listWire[size_t(id)].objDrag->transform(), socket, dx);
        call("EndDrag", id);
    }
    bool shown(fr::GameObject* g) { return g->activeSelf(); }
    void listWireParentShown(int id, bool on) { wp->listWireParent[size_t(id)]->SetActive(on); }
    static float planarDist(fr::Vec3 a, fr::Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }
    game::WirePanel* wp = nullptr;
};

TEST_F(WirePanelTest, OpeningShowsThePanelAndTheDragHint) {
    open();
    EXPECT_TRUE(shown(wp->electricalPanel));
    EXPECT_FLOAT_EQ(wp->electrical->transform().localScale().x, 1.0f);
    EXPECT_FALSE(shown(wp->hint_1));
    EXPECT_TRUE(shown(wp->hint_2));
    EXPECT_NEAR(wp->panel->color.a, 0.4f, 1e-3);
}

// The drag hint is drawn over the opened panel, not hidden under it.
TEST_F(WirePanelTest, TheDragHintIsDrawnOverTheOpenedPanel) {
    open();
    const fr::Transform& pan = wp->electricalPanel->transform();
    const fr::Transform& hints = level().Hints->transform();
    ASSERT_EQ(pan.parent(), hints.parent());
    EXPECT_LT(pan.GetSiblingIndex(), hints.GetSiblingIndex());
}

TEST_F(WirePanelTest, AnEndConnectsAtExactlyTheReachAndTakesBothLooseEnds) {
    open();
    drop(0, *wp->listWire[0].endPos, 0.35f);
    EXPECT_EQ(wp->k, 1);
    EXPECT_TRUE(shown(wp->listWireShow[0]));
    EXPECT_FALSE(shown(wp->listWireParent[0]));
    EXPECT_FALSE(shown(wp->listWireParent[3]));
    EXPECT_TRUE(wp->isConnected(3));
    // The partner cannot count the wire a second time.
    drop(3, *wp->listWire[3].endPos, 0);
    EXPECT_EQ(wp->k, 1);
}

TEST_F(WirePanelTest, JustBeyondTheReachSpringsBackAndTheLineGoes) {
    open();
    const game::WireEnd& w = wp->listWire[0];
    drop(0, *w.endPos, 0.351f);
    EXPECT_EQ(wp->k, 0);
    EXPECT_TRUE(shown(w.line->gameObject()));
    steps(16);  // 0.25 s and a frame
    fr::Vec3 p = w.objDrag->transform().localPosition();
    EXPECT_NEAR(p.x, w.posDefault.x, 1e-3);
    EXPECT_NEAR(p.y, w.posDefault.y, 1e-3);
    EXPECT_FALSE(shown(w.line->gameObject()));
    EXPECT_NEAR(w.line->GetPosition(1).x, w.objDrag->transform().position().x, 1e-3);
}

// The panel grew from its closed spot: the first drag already pulls the wire
// from where the end's root is now, not from where it was at the start.
TEST_F(WirePanelTest, TheRubberWireLeavesFromItsOwnRootFromTheFirstDrag) {
    open();
    for (int id : {0, 4}) {
        const game::WireEnd& w = wp->listWire[size_t(id)];
        call("Drag", id);
        fr::Vec3 root = w.rootPosLine->position(), from = w.line->GetPosition(0);
        EXPECT_NEAR(from.x, root.x, 1e-3) << id;
        EXPECT_NEAR(from.y, root.y, 1e-3) << id;
        call("EndDrag", id);
    }
}

// While the finger holds an end within reach of its own socket, a ring shows
// on that socket and the plug swells; away from it, or after the drop, neither.
TEST_F(WirePanelTest, AnEndWithinReachShowsItOnItsSocketBeforeTheDrop) {
    open();
    const game::WireEnd& w = wp->listWire[1];
    fr::Vec3 socket = w.endPos->position();
    ASSERT_NE(wp->reachGlow, nullptr);
    fr::Input::injectMouseButton(0, true, screenOf(w.objDrag->transform().position()));
    steps(1);
    struct Case {
        const char* where;
        float dx;
        bool glows;
    };
    for (Case c : {Case{"far", 1.5f, false}, Case{"at the reach", 0.34f, true}, Case{"beyond it", 0.45f, false},
                   Case{"on the socket", 0.0f, true}}) {
        fr::Input::injectMouseMove(screenOf({socket.x + c.dx, socket.y, socket.z}));
        steps(2);
        EXPECT_EQ(wp->reachGlow->activeSelf(), c.glows) << c.where;
        EXPECT_FLOAT_EQ(w.objDrag->transform().localScale().x, c.glows ? game::WirePanel::kReachPlugScale : 1.0f) << c.where;
    }
    EXPECT_NEAR(planarDist(wp->reachGlow->transform().position(), socket), 0.0f, 1e-3);
    fr::Input::injectMouseButton(0, false, screenOf(socket));
    steps(2);
    EXPECT_TRUE(wp->isConnected(1));
    EXPECT_FALSE(wp->reachGlow->activeSelf());
}

// A connected plug takes no more pointer events: dragging where it was moves
// nothing and counts nothing.
TEST_F(WirePanelTest, AConnectedPlugNoLongerListens) {
    open();
    const game::WireEnd& w = wp->listWire[0];
    drop(0, *w.endPos, 0);
    ASSERT_EQ(wp->k, 1);
    EXPECT_FALSE(w.objDrag->pointerEventsEnabled());
    listWireParentShown(0, true);  // even were it visible again
    fr::Vec3 before = w.objDrag->transform().position();
    dragWorld(before, wp->listWire[1].endPos->position());
    EXPECT_NEAR(w.objDrag->transform().position().x, before.x, 1e-4);
    EXPECT_EQ(wp->k, 1);
}

TEST_F(WirePanelTest, OtherSocketsAreMisses) {
    open();
    drop(0, *wp->listWire[1].endPos, 0);  // another wire's socket
    drop(0, *wp->listWire[3].endPos, 0);  // its own partner's socket
    EXPECT_EQ(wp->k, 0);
    EXPECT_TRUE(shown(wp->listWireParent[0]));
}

TEST_F(WirePanelTest, TheLastConnectionClosesThePanelWinsAndEndsTheTutorial) {
    open();
    drop(0, *wp->listWire[0].endPos, 0);
    drop(1, *wp->listWire[1].endPos, 0);
    EXPECT_FALSE(gc().isWin);
    drop(5, *wp->listWire[5].endPos, 0);  // the yellow wire from its right end
    EXPECT_EQ(wp->k, 3);
    steps(25);  // 0.42 s: still waiting
    EXPECT_TRUE(shown(wp->listWireShow[0]));
    steps(10);  // past 0.5 s: closing
    EXPECT_FALSE(shown(wp->listWireShow[0]));
    EXPECT_FALSE(gc().isWin);
    steps(65);  // the 1 s shrink ends: judged
    EXPECT_TRUE(gc().isWin);
    EXPECT_EQ(game::TutorialManager::Tutorial58(), 1);
    steps(40);
    EXPECT_FALSE(shown(wp->electricalPanel));
}

TEST_F(WirePanelTest, FirstPlayShowsHintsAndReplayShowsTheHintButton) {
    auto button = [] { return game::UIController::instance->gamePlay->btnHint->gameObject()->activeSelf(); };
    start(58);
    EXPECT_TRUE(level().Hints->activeSelf());
    EXPECT_FALSE(button());
    game::TutorialManager::SetTutorial(58, 1);
    restart(58);
    EXPECT_FALSE(level().Hints->activeSelf());
    EXPECT_TRUE(button());
}

}  // namespace
}  // namespace leveltest

// Level 88: its item wobbles three times on a tap, and not while the level's
// isPlay is set.
namespace leveltest {
namespace {

class WobbleTest : public LevelPlayTest {};

TEST_F(WobbleTest, TheBellWobblesThreeTimesUnlessTheLevelIsStopped) {
    start(88);
    fr::Transform& bell = at("PoseBefore/Bell");
    call("TapItem");
    frtest::steps(5);
    EXPECT_NE(bell.localRotation(), 0.0f);
    frtest::steps(80);  // three wobbles of 0.45 s
    EXPECT_FLOAT_EQ(bell.localRotation(), 0.0f);
    level().isPlay = true;
    call("TapItem");
    frtest::steps(5);
    EXPECT_FLOAT_EQ(bell.localRotation(), 0.0f);
}

}  // namespace
}  // namespace leveltest

// Level 95: a connection draws its wire straight from the end's root to its
// socket and hides that wire's child of the drag hint, whichever end made it.
namespace leveltest {
namespace {

class StraightWireTest : public LevelPlayTest {};

TEST_F(StraightWireTest, EachConnectionDrawsItsWireAndTakesItsHintAway) {
    start(95);
    auto* wp = &static_cast<game::WirePanel&>(level());
    call("TapToShowElectricalPanel");
    frtest::steps(90);
    int n = wp->wireCount();
    ASSERT_EQ(int(wp->hint_2->children().size()), n);
    struct Case {
        int end;
        int wire;
    };
    for (Case c : {Case{1, 1}, Case{2 + n, 2}}) {  // a left end, then a right one
        SCOPED_TRACE(c.end);
        const game::WireEnd& w = wp->listWire[size_t(c.end)];
        call("Drag", c.end);
        fr::Vec3 socket = w.endPos->position();
        w.objDrag->transform().setPosition(socket);
        call("EndDrag", c.end);
        auto* line = wp->listWireShow[size_t(c.wire)]->GetComponent<fr::LineRenderer>();
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(wp->listWireShow[size_t(c.wire)]->activeSelf());
        EXPECT_NEAR(line->GetPosition(0).x, w.rootPosLine->position().x, 1e-4);
        EXPECT_NEAR(line->GetPosition(0).y, w.rootPosLine->position().y, 1e-4);
        EXPECT_NEAR(line->GetPosition(1).x, socket.x, 1e-4);
        EXPECT_NEAR(line->GetPosition(1).y, socket.y, 1e-4);
        EXPECT_FALSE(wp->hint_2->children()[size_t(c.wire)]->activeSelf());
    }
    for (int other : {0, 3}) EXPECT_TRUE(wp->hint_2->children()[size_t(other)]->activeSelf()) << other;
}

}  // namespace
}  // namespace leveltest
