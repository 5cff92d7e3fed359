// The promotion slots of the screens in the real scene: the list's footer
// and the win popup grow a cached video in, the popups hide it when they
// close, and the one view survives scene reloads without piling up canvases.
#include <algorithm>

#include "engine/platform/Paths.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RecyclingList.hpp"
#include "engine/ui/Text.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "game/services/AdsInfor.hpp"
#include "game/services/CrossAdsEvent.hpp"
#include "game/services/CrossAdsPrefab.hpp"
#include "game/services/Tamblocrossinstall.hpp"
#include "game/ui/LevelCellView.hpp"
#include "tests/engine/video/TestVideo.hpp"
#include "tests/game/ui/ScreensFixture.hpp"

namespace screenstest {
namespace {

using game::Tamblocrossinstall;

class PromotionSlots : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        fr::paths::setSaveDir(dir.path());
    }
    // Two promoted games whose videos an earlier run cached.
    void cacheTwoVideos() {
        const game::AdsInfor games[] = {{11, "https://fennrig.games/cats", "http://127.0.0.1/v1.mp4", "Cat Puzzles"},
                                        {12, "https://fennrig.games/dogs", "http://127.0.0.1/v2.mp4", "Dog Escape"}};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(frtest::writeTestVideo(Tamblocrossinstall::CachePath(games[i].ID), 36, 64, 6));
            fr::Prefs::SetString(Tamblocrossinstall::CROSS_INFO + std::to_string(i), games[i].ToJson());
        }
        Tamblocrossinstall::SetCrossAdsTotal(2);
    }
    static Tamblocrossinstall& cross() { return *Tamblocrossinstall::instance; }
    // The video has grown in: the frame shown, the picture at full size.
    static bool grownIn() {
        auto& c = cross();
        return c.view && c.view->gameObject()->activeInHierarchy() && c.obcrossinstall->activeSelf() &&
               c.tv->transform().localScale().x == 1.0f;
    }
    // Shown wherever it is now (the win popup's slot is inside the closed popup).
    static bool shown() {
        auto& c = cross();
        return c.view && c.view->gameObject()->activeSelf() && c.obcrossinstall->activeSelf();
    }
    // The footer cell, when the list has made it.
    game::CrossAdsCellView* footer() {
        for (fr::CellView* v : list().scroller->activeCellViews())
            if (auto* f = dynamic_cast<game::CrossAdsCellView*>(v)) return f;
        return nullptr;
    }
    void openListAtTheEnd() {
        gc().currentLevelID = 97;
        list().OnOpen(false, false);
        list().scroller->JumpToDataIndex(51, 1, 1);
        frtest::steps(2);
    }
    int canvasesOfTheServices() {
        int n = 0;
        for (auto& child : cross().gameObject()->children()) n += child->GetComponent<fr::Canvas>() != nullptr;
        return n;
    }
};

TEST_F(PromotionSlots, FooterAtTheEndOfTheListGrowsACachedVideoInOnce) {
    cacheTwoVideos();
    start(2);
    openListAtTheEnd();
    game::CrossAdsCellView* cell = footer();
    ASSERT_NE(cell, nullptr) << "the list scrolled to its end shows the footer";
    ASSERT_NE(cell->crossAds, nullptr);
    EXPECT_EQ(cell->gameObject()->name, "[CrossAds]");
    EXPECT_EQ(count("ShowCrossAds"), 1);
    EXPECT_EQ(cross().view->transform().parent(), &cell->crossAds->transform());
    wait(0.5 + 0.35 + 0.1);
    EXPECT_TRUE(grownIn());
    const std::string name = cross().txtShowName->text;
    EXPECT_TRUE(name == "Cat Puzzles" || name == "Dog Escape") << name;
    EXPECT_EQ(cross().videoPlayer->url, Tamblocrossinstall::CachePath(cross().input.ID));

    // The list opened again reuses the footer: it is not shown a second time.
    list().OnClose();
    openListAtTheEnd();
    EXPECT_EQ(footer(), cell);
    EXPECT_EQ(count("ShowCrossAds"), 1);
}

TEST_F(PromotionSlots, FooterWithoutACachedVideoStaysEmpty) {
    start(2);
    openListAtTheEnd();
    ASSERT_NE(footer(), nullptr);
    EXPECT_EQ(count("ShowCrossAds"), 1);
    wait(1.0);
    EXPECT_FALSE(cross().obcrossinstall->activeSelf());
    EXPECT_FALSE(cross().tv->activeSelf());
}

TEST_F(PromotionSlots, WinPopupShowsItsSlotAfterATenthAndHidesItWhenItCloses) {
    cacheTwoVideos();
    start(2);
    ASSERT_NE(ui().crossAdsWinPopup, nullptr);
    win().OnOpen();
    wait(0.05);
    EXPECT_EQ(count("ShowCrossAds"), 0);
    wait(0.1);
    EXPECT_EQ(count("ShowCrossAds"), 1);
    EXPECT_EQ(cross().view->transform().parent(), ui().crossAdsWinPopup->container);
    wait(0.9);
    EXPECT_TRUE(grownIn());
    wait(0.2);
    win().OnClickSelectLevel();
    wait(0.55);
    EXPECT_EQ(count("HideCrossAds"), 1);
    EXPECT_FALSE(cross().view->gameObject()->activeSelf());
}

// Closing the fail popup, and the restart after a loss that uses that
// closing on its own, hide the win popup's slot through the bridge.
TEST_F(PromotionSlots, FailAndLossRestartsHideTheSlot) {
    struct Case {
        const char* how;
        double restartAfter;
    };
    for (Case c : {Case{"fail", 1.25}, Case{"lose", 1.86}}) {
        SCOPED_TRACE(c.how);
        cacheTwoVideos();
        game::GameController::firstOpen = true;  // each case starts the game afresh
        start(2);
        ui().crossAdsWinPopup->ShowCrossAds();
        wait(1.0);
        ASSERT_TRUE(shown());
        log.lines.clear();
        if (std::string(c.how) == "fail") gc().CheckFalse();
        else gc().CheckLose();
        wait(c.restartAfter - 0.1);
        EXPECT_EQ(count("HideCrossAds"), 0);
        wait(0.2);
        EXPECT_EQ(count("HideCrossAds"), 1);
        EXPECT_FALSE(shown());
        wait(1.5);  // the restart's fade and reload finish before the next case
    }
}

TEST_F(PromotionSlots, ViewRebuiltAfterEachReloadKeepsOneCanvas) {
    cacheTwoVideos();
    start(2);
    for (int reload = 0; reload < 4; ++reload) {
        ui().crossAdsWinPopup->ShowCrossAds();  // the view goes into the scene's slot
        wait(1.0);
        EXPECT_TRUE(shown()) << "reload " << reload;
        ASSERT_TRUE(fr::World::get().LoadSceneNow("GamePlay"));  // and down with it
        frtest::steps(3);
    }
    EXPECT_EQ(canvasesOfTheServices(), 1);
}

}  // namespace
}  // namespace screenstest
