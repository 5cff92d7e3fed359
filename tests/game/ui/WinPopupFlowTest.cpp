// The win popup as a player meets it: its buttons tapped where they stand
// (the next level in place and through a reload, level 101 after 100), the
// rate prompt half a second after it opens and the store page it opens, and
// the snapshot handed to the platform share sheet.
#include <filesystem>
#include <memory>

#include "engine/core/App.hpp"
#include "engine/platform/Deploy.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/ShareSheet.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/ui/ImageCapturing.hpp"
#include "tests/game/ui/ScreensFixture.hpp"

namespace screenstest {
namespace {

using game::SectionSettings;

// A share sheet that keeps what it was asked to share.
struct RecordingSheet : fr::share::ShareSheet {
    std::vector<fr::share::Request>* requests;
    explicit RecordingSheet(std::vector<fr::share::Request>* r) : requests(r) {}
    bool open(const fr::share::Request& r) override {
        requests->push_back(r);
        return true;
    }
};

class WinPopupFlow : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        fr::EventSystem::install();  // taps reach the buttons
    }
    void TearDown() override {
        fr::share::setSheet(nullptr);
        ScreensTest::TearDown();
    }
    // Taps the centre of a popup button, as a finger on the reference screen would.
    void tapButton(const std::string& name) {
        fr::GameObject* b = win().gameObject()->Find("Buttons/" + name);
        ASSERT_NE(b, nullptr) << name;
        fr::Vec3 p = b->transform().localPosition() + b->transform().parent()->localPosition();
        play(R"({"events": [{"at": 0.02, "tap": [)" + std::to_string(360 + p.x) + ", " + std::to_string(640 - p.y) + "]}]}");
    }
    // Opens the popup for a won level with the furthest level reached there.
    void won(int level) {
        SectionSettings::SetLastLevel(level);
        gc().currentLevelID = level;
        game::GameController::playBeforeLastLevel = level == SectionSettings::TotalLevel - 1;
        ui().gamePlay->OnClose();
        win().OnOpen();
    }
};

// Both ways on reach the level after the one won: 101 after 100 too.
TEST_F(WinPopupFlow, NextAndReloadButtonsPlayTheFollowingLevel) {
    struct Case {
        const char* button;
        int won;
        bool reloads;
    };
    for (Case c : {Case{"Next", 1, false}, Case{"Next", 100, false}, Case{"Continue", 1, true}, Case{"Continue", 100, true}}) {
        SCOPED_TRACE(std::string(c.button) + " after level " + std::to_string(c.won));
        start(2);
        won(c.won);
        auto* before = &gc();
        wait(1.1);  // the next button unlocks after a second
        tapButton(c.button);
        wait(0.15 + 0.1 + (c.reloads ? 0.0 : 0.5));  // the press animation, then the fade's cover
        EXPECT_FALSE(win().isOpen());
        EXPECT_EQ(game::GameController::instance != before, c.reloads) << "a new scene only for the reload exit";
        EXPECT_EQ(gc().currentLevelID, c.won + 1);
        EXPECT_EQ(SectionSettings::CurrentLevel(), c.won + 1);
        EXPECT_FALSE(gc().Main->activeSelf());
        EXPECT_TRUE(ui().gamePlay->gameObject()->activeSelf());
        EXPECT_EQ(ui().currentState, game::UIController::State::Play);
        EXPECT_FALSE(game::GameController::isClickNextLevel);
    }
}

TEST_F(WinPopupFlow, RatePromptOpensHalfASecondAfterTheMilestonePopup) {
    start(2);
    fr::Prefs::SetInt(game::RateController::RateLevelKey, 0);
    won(5);
    auto* rate = game::RateController::instance->ratePopup;
    wait(0.45);
    EXPECT_FALSE(rate->isOpen());
    wait(0.1);
    EXPECT_TRUE(rate->isOpen());
    EXPECT_EQ(game::RateController::RateLevel(), 5);
}

TEST_F(WinPopupFlow, RateButtonOpensTheStorePageOnce) {
    start(2);
    won(5);
    wait(0.6);
    auto* rate = game::RateController::instance->ratePopup;
    ASSERT_TRUE(rate->isOpen());
    rate->OnRateButtonClick();
    ASSERT_EQ(opened, (std::vector<std::string>{fr::deploy::get("storePage")}));
    EXPECT_FALSE(opened.front().empty());
    EXPECT_TRUE(game::RateController::HasRate());
    EXPECT_FALSE(rate->isOpen());
}

TEST_F(WinPopupFlow, ShareHandsTheSnapshotToTheShareSheet) {
    fr::app::setHeadless(true);
    ASSERT_TRUE(fr::render::Renderer::get().start(true));
    fr::paths::setSaveDir(dir.path());
    std::vector<fr::share::Request> shared;
    fr::share::setSheet(std::make_unique<RecordingSheet>(&shared));
    start(2);
    won(1);
    win().OnClickButtonShare();
    wait(0.1);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].file, game::ImageCapturing::SnapshotPath());
    EXPECT_TRUE(std::filesystem::exists(shared[0].file));
    EXPECT_EQ(shared[0].subject, "Get for free now!");
    EXPECT_EQ(shared[0].text, "Da vinci would be proud of you!");
    EXPECT_EQ(shared[0].title, "Fennrig");
}

}  // namespace
}  // namespace screenstest
