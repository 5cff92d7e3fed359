// The ad-loading popup for a bridge that has no video ready: checks once a
// second, closes when a video turns up, and from the fifth check on shows
// the no-video message, even on the popup that has already closed.
#include "game/ui/LoadingAdsPopup.hpp"
#include "tests/game/ui/ScreensFixture.hpp"

namespace screenstest {
namespace {

using game::LoadingAdsPopup;

class LoadingAds : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        LoadingAdsPopup::availability = [this] { return available; };
    }
    void TearDown() override {
        LoadingAdsPopup::availability = nullptr;
        ScreensTest::TearDown();
    }
    // The scene's popup (hidden at start).
    static LoadingAdsPopup* popupOfTheScene() {
        for (auto& root : fr::World::get().roots())
            if (auto* p = root->GetComponentInChildren<LoadingAdsPopup>(true)) return p;
        return nullptr;
    }
    LoadingAdsPopup& popup() {
        LoadingAdsPopup* p = popupOfTheScene();
        EXPECT_NE(p, nullptr);
        return *p;
    }
    bool available = false;
};

TEST_F(LoadingAds, NoVideoForFourSecondsShowsTheMessageAtTheFifthCheck) {
    start(2);
    LoadingAdsPopup& p = popup();
    p.OnOpen();
    EXPECT_TRUE(p.gameObject()->activeSelf());
    EXPECT_EQ(p.countCheck, 1) << "the first check runs at once";
    EXPECT_TRUE(p.Loadding->activeSelf());
    EXPECT_FALSE(p.Novideo->activeSelf());
    wait(3.9);
    EXPECT_EQ(p.countCheck, 4);
    EXPECT_FALSE(p.Novideo->activeSelf());
    wait(0.2);
    EXPECT_EQ(p.countCheck, 5);
    EXPECT_FALSE(p.Loadding->activeSelf());
    EXPECT_TRUE(p.Novideo->activeSelf());
    EXPECT_TRUE(p.isOpen) << "it waits for its close button";
    wait(2);
    EXPECT_EQ(p.countCheck, 5) << "the checks stop at five";
}

TEST_F(LoadingAds, VideoArrivingClosesThePopupAndTheChecksStillReachFive) {
    start(2);
    LoadingAdsPopup& p = popup();
    p.OnOpen();
    wait(1.5);
    available = true;  // the third check, at 2 s, finds it
    wait(0.6);
    EXPECT_EQ(p.countCheck, 3);
    wait(0.3);
    EXPECT_FALSE(p.gameObject()->activeSelf()) << "closed 0.25 s after the check";
    EXPECT_FALSE(p.isOpen);
    wait(2);
    EXPECT_EQ(p.countCheck, 5);
    EXPECT_TRUE(p.Novideo->activeSelf()) << "the hidden popup is left in its no-video state";
    EXPECT_FALSE(p.Loadding->activeSelf());
}

TEST_F(LoadingAds, AnAvailableVideoNeverOpensIt) {
    start(2);
    available = true;
    LoadingAdsPopup& p = popup();
    p.OnOpen();
    wait(1);
    EXPECT_FALSE(p.gameObject()->activeSelf());
    EXPECT_EQ(p.countCheck, 0);
}

}  // namespace
}  // namespace screenstest
