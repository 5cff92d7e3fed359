// The first outcome decides, played through the levels themselves: level 10
// with two drops inside the 0.25 s before its result, level 1's actors touched
// after the hero met the girl, level 58's panel tapped after it opened or
// after the win, and the snapshot copy, which stays still after a share.
#include <algorithm>
#include <cstdlib>

#include "engine/core/App.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/Pixels.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/levels/wire/WirePanel.hpp"
#include "game/ui/FalsePopup.hpp"
#include "game/ui/ImageCapturing.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/WinPopup.hpp"
#include "tests/game/levels/dragPlayFixture.hpp"

namespace leveltest {
namespace {

using frtest::steps;
using game::SectionSettings;

game::UIController& ui() { return *game::UIController::instance; }
int count(const frtest::LogCapture& log, const std::string& line) {
    return int(std::count(log.lines.begin(), log.lines.end(), line));
}

class LevelTenTwoDrops : public LevelPlayTest {
protected:
    // Drops the key beside `first`, and 0.1 s later (before the first result
    // is due) beside `second`.
    void dropTwice(const char* first, const char* second) {
        start(10);
        controller = &gc();
        fr::Transform& key = at("PoseBefore/Key");
        placeFrom(key, at(first), 0);
        call("EndDragItem");
        steps(6);
        placeFrom(key, at(second), 0);
        call("EndDragItem");
    }
    bool reloaded() const { return game::GameController::instance != controller; }
    game::GameController* controller = nullptr;
    frtest::LogCapture log;
};

TEST_F(LevelTenTwoDrops, KeyInTheLockThenThePondStaysWon) {
    dropTwice("LockHole", "Pond");
    steps(60 * 5);  // the win popup opens 3.75 s after the win
    ASSERT_FALSE(reloaded());
    EXPECT_TRUE(gc().isWin);
    EXPECT_FALSE(gc().isLose);
    EXPECT_FALSE(level().poseLose->activeSelf());
    EXPECT_EQ(count(log, "Complete 10"), 1);
    EXPECT_EQ(count(log, "ShowLose"), 0);
    EXPECT_TRUE(ui().winPopup->isOpen());
    EXPECT_EQ(SectionSettings::CurrentLevel(), 11);
}

TEST_F(LevelTenTwoDrops, KeyInThePondThenTheLockStaysLost) {
    dropTwice("Pond", "LockHole");
    steps(70);  // the losing pose comes 1 s after the loss
    ASSERT_FALSE(reloaded());
    EXPECT_TRUE(gc().isLose);
    EXPECT_FALSE(gc().isWin);
    EXPECT_TRUE(level().poseLose->activeSelf());
    steps(60 * 4);
    EXPECT_TRUE(reloaded()) << "a loss restarts the level";
    EXPECT_EQ(count(log, "Complete 10"), 0);
    EXPECT_FALSE(ui().winPopup->isOpen());
    EXPECT_EQ(SectionSettings::CurrentLevel(), 10);
    EXPECT_EQ(gc().currentLevelID, 10);
}

// Level 1 won by its recorded solution; then an actor reports a failure, as
// a bomb or an enemy touching after the meeting would.
struct LateHit {
    const char* what;
    const char* victim;  // the actor that is touched
    const char* tag;     // by what
};

class LevelOneLateHit : public LevelPlayTest, public ::testing::WithParamInterface<LateHit> {};

TEST_P(LevelOneLateHit, TheMeetingDecides) {
    const LateHit& h = GetParam();
    start(1);
    replay("Level_1.solve.json", 0);
    for (int i = 0; i < 600 && !gc().isWin; ++i) steps(1);
    ASSERT_TRUE(gc().isWin) << "the solution met the girl";
    fr::GameObject* thing = fr::GameObject::Create(std::string("Late ") + h.tag);
    thing->tag = h.tag;
    for (auto& c : find(h.victim)->components()) c->OnCollisionEnter2D(thing);
    steps(60 * 4);
    EXPECT_FALSE(gc().isFalse) << h.what;
    EXPECT_FALSE(ui().falsePopup->isOpen()) << h.what;
    EXPECT_TRUE(ui().winPopup->isOpen()) << h.what;
    EXPECT_EQ(SectionSettings::CurrentLevel(), 2) << h.what;
}

INSTANTIATE_TEST_SUITE_P(Hits, LevelOneLateHit,
                         ::testing::Values(LateHit{"a bomb on the hero", "Fenn", "bom"},
                                           LateHit{"a bomb on the girl", "Mia", "bom"},
                                           LateHit{"the hero on a losing spot", "Fenn", "lost"}),
                         [](const auto& c) { return std::string(c.param.victim) + "_" + c.param.tag; });

class WirePanelTaps : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        start(58);
        wp = &static_cast<game::WirePanel&>(level());
    }
    // A real tap on the closed panel's spot.
    void tapPanel() {
        play(R"({"events": [{"at": 0.05, "tap": )" + px(screenOf(wp->rootObj->transform().position())) + "}]}");
        playOut(2);
    }
    void connectAll() {
        for (int id = 0; id < wp->wireCount(); ++id) {
            call("Drag", id);
            placeFrom(wp->listWire[size_t(id)].objDrag->transform(), *wp->listWire[size_t(id)].endPos, 0);
            call("EndDrag", id);
        }
    }
    game::WirePanel* wp = nullptr;
};

TEST_F(WirePanelTaps, ATapOpensThePanelOnceAndASecondDoesNotRestartIt) {
    tapPanel();
    ASSERT_TRUE(wp->isOpened());
    EXPECT_TRUE(wp->electricalPanel->activeSelf());
    steps(40);  // part way through the 1.25 s growth
    ASSERT_LT(wp->electrical->transform().localScale().x, 1.0f);
    call("TapToShowElectricalPanel");  // the spot's binding, should a tap reach it
    steps(45);                         // 1.4 s after the first tap: grown unless the second restarted it
    EXPECT_FLOAT_EQ(wp->electrical->transform().localScale().x, 1.0f);
    EXPECT_NEAR(wp->panel->color.a, 0.4f, 1e-3);
}

TEST_F(WirePanelTaps, ATapAfterTheWinLeavesTheSolvedRoomAlone) {
    tapPanel();
    steps(90);
    connectAll();
    steps(60 * 3);  // closing: 0.5 s wait, 1 s shrink, 0.5 s fade
    ASSERT_TRUE(gc().isWin);
    ASSERT_FALSE(wp->electricalPanel->activeSelf());
    tapPanel();
    call("TapToShowElectricalPanel");  // as the panel's binding would, wherever the tap lands
    steps(60);
    EXPECT_FALSE(wp->electricalPanel->activeSelf());
    EXPECT_FALSE(wp->panel->gameObject()->activeSelf());
    EXPECT_FALSE(wp->electrical->gameObject()->activeSelf());
}

TEST_F(WirePanelTaps, ATapOnceTheLevelIsDecidedOpensNothing) {
    gc().CheckLose();
    call("TapToShowElectricalPanel");
    steps(30);
    EXPECT_FALSE(wp->isOpened());
    EXPECT_FALSE(wp->electricalPanel->activeSelf());
}

// The snapshot needs the headless renderer for the capture camera.
class SnapshotCopy : public LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        fr::app::setHeadless(true);
        ASSERT_TRUE(fr::render::Renderer::get().start(true));
        fr::paths::setSaveDir(dir.path());
    }
    static fr::render::Pixels snapshot() {
        fr::render::Pixels png;
        EXPECT_TRUE(fr::render::ReadPng(game::ImageCapturing::SnapshotPath(), png));
        return png;
    }
    static bool same(fr::Vec3 a, fr::Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    void share() {
        ui().winPopup->OnClickButtonShare();
        steps(6);
    }
};

// Level 1: the copy's hero and girl would walk if its scripts ran.
TEST_F(SnapshotCopy, TheCopyStaysStillAfterAShareAndIsWhatTheSnapshotShows) {
    start(1);
    game::GameController& c = gc();
    fr::GameObject* copy = c.currentLevelPrefabForCapture;
    ASSERT_NE(copy, nullptr);
    fr::Transform& hero = copy->Find("Fenn")->transform();
    fr::Transform& girl = copy->Find("Mia")->transform();
    const fr::Vec3 heroAtLoad = hero.localPosition(), girlAtLoad = girl.localPosition();
    replay("Level_1.solve.json", 0);
    for (int i = 0; i < 60 * 10 && !ui().winPopup->isOpen(); ++i) steps(1);
    ASSERT_TRUE(ui().winPopup->isOpen());
    auto* cap = c.imageCapturing;
    for (int n = 1; n <= 2; ++n) {
        share();
        ASSERT_EQ(cap->shares, n);
        steps(120);
        EXPECT_FALSE(copy->activeInHierarchy()) << "the copy runs nothing between snapshots";
        EXPECT_TRUE(same(hero.localPosition(), heroAtLoad)) << "share " << n;
        EXPECT_TRUE(same(girl.localPosition(), girlAtLoad)) << "share " << n;
    }
    EXPECT_TRUE(c.isWin);
    EXPECT_FALSE(c.isFalse || c.isLose);
    EXPECT_FALSE(ui().falsePopup->isOpen());

    // The still copy is what the snapshot shows: without it most of the picture changes.
    fr::render::Pixels with = snapshot();
    copy->transform().setLocalScale({0, 0, 0});
    share();
    fr::render::Pixels without = snapshot();
    ASSERT_EQ(with.rgba.size(), without.rgba.size());
    size_t changed = 0;
    for (size_t i = 0; i + 3 < with.rgba.size(); i += 4) {
        int d = 0;
        for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int(with.rgba[i + k]) - int(without.rgba[i + k])));
        changed += d > 48;
    }
    EXPECT_GT(changed, with.rgba.size() / 4 / 4) << "the level covers well over a quarter of the snapshot";
}

}  // namespace
}  // namespace leveltest
