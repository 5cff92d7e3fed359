// The UI controller's shared effects and the small screens: button press
// feedback, the dimming panel, the settings group and sound switch, the
// full-screen fade, the gameplay bar's skip, the fail popup, the rate rule
// and the snapshot.
#include <filesystem>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/App.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/tween/Tween.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/BaseButton.hpp"
#include "game/ui/ImageCapturing.hpp"
#include "tests/game/ui/ScreensFixture.hpp"

namespace screenstest {
namespace {

using game::SectionSettings;

// wait() rounds seconds to whole frames at 60 fps, so the checks below bracket each moment by a
// few frames: wait(0.45) is 27 frames and wait(0.07) is 4.
class Effects : public ScreensTest {};

// The first press has run 3 frames, about 0.05 s, when the second arrives, so the second falls
// inside the animation and adds no callback. Six frames later the button is back at scale 1 and
// takes presses again.
TEST_F(Effects, BaseButtonActsOnceFor2PressesWithinATenthOfASecond) {
    start(2);
    for (bool sound : {true, false}) {
        auto* go = fr::GameObject::Create("Button");
        auto* b = go->AddComponent<game::BaseButton>();
        b->isSound = sound;
        int acted = 0;
        b->completedAnimCallback.AddListener([&] { ++acted; });
        auto* effects = game::SoundManager::instance->audioSource;
        // Silences whatever the previous pass left playing, so isPlaying() just after the press
        // depends on this button's isSound alone.
        effects->Stop();
        b->ButtonClick();
        EXPECT_EQ(effects->isPlaying(), sound);
        frtest::steps(3);
        EXPECT_GT(go->transform().localScale().x, 1.0f) << "growing";
        b->ButtonClick();  // lost
        wait(0.1);
        EXPECT_EQ(acted, 1) << "sound " << sound;
        EXPECT_FLOAT_EQ(go->transform().localScale().x, 1.0f);
        b->ButtonClick();
        wait(0.12);
        EXPECT_EQ(acted, 2);
    }
}

TEST_F(Effects, PanelFadesInFromTransparentToAlpha190AndOut) {
    start(2);
    fr::Image* panel = ui().panelPopup;
    panel->color.a = 0.5f;
    ui().FadeInPanel();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(panel->color.a, 0) << "starts from transparent whatever it showed";
    wait(0.3);
    EXPECT_FLOAT_EQ(panel->color.a, 190.0f / 255.0f);
    ui().FadeOutPanel();
    wait(0.15);
    EXPECT_GT(panel->color.a, 0.0f);
    EXPECT_LT(panel->color.a, 190.0f / 255.0f);
    wait(0.15);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // A fade-in right after a fade-out is not switched off by the old fade.
    ui().FadeInPanel();
    ui().FadeOutPanel();
    ui().FadeInPanel();
    // The cancelled fade-out would have ended after 0.3 s and switched the panel off. Waiting 0.4
    // s goes past that moment, so a leftover completion would show up here.
    wait(0.4);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
}

// A press starts an animation that locks the button for half a second. Opening the level list must
// both finish a running collapse and release that lock.
TEST_F(Effects, SettingsGroupLocksForHalfASecondAndTheListCollapsesIt) {
    start(2);
    auto* sound = ui().listSettingButton[0];
    ui().OnSettingButtonClick();
    EXPECT_TRUE(ui().settingGroupShowing);
    wait(0.2);
    ui().OnSettingButtonClick();  // within 0.5 s: nothing
    EXPECT_TRUE(ui().settingGroupShowing);
    // Now 0.55 s after the first press. The ignored press at 0.2 s must not restart the lock, or
    // it would last until 0.7 s and isPlaySettingAnim would still be set.
    wait(0.35);
    EXPECT_FALSE(ui().isPlaySettingAnim);
    EXPECT_NEAR(sound->localScale().x, 1.0f, 1e-3);
    ui().OnSettingButtonClick();  // collapsing
    wait(0.1);
    // Only 0.1 s into the collapse. The list puts the buttons at scale 0 at once, with no frame in
    // between, and clears the lock; otherwise the press that follows would be dropped.
    list().OnOpen(false, false);
    EXPECT_FALSE(ui().settingGroupShowing);
    EXPECT_FALSE(ui().isPlaySettingAnim);
    EXPECT_FLOAT_EQ(sound->localScale().x, 0);
    ui().OnSettingButtonClick();
    EXPECT_TRUE(ui().settingGroupShowing) << "the next press expands it";
}

TEST_F(Effects, SoundButtonSwitchesIconStoredSettingAndMusic) {
    start(2);
    auto* sm = game::SoundManager::instance;
    // The presses below toggle, so the expected icons and values hold only when the sound starts
    // on.
    ASSERT_TRUE(sm->SoundEnable());
    ui().OnSoundButtonClick();
    EXPECT_FALSE(SectionSettings::SoundEnable());
    EXPECT_EQ(ui().soundImage->sprite, ui().soundDisableSprite);
    EXPECT_TRUE(sm->isFading());
    // Switching off fades the music out and drops the clip only at the end, hence the wait.
    // Switching on sets a clip straight away, so that half needs none.
    wait(1.1);
    EXPECT_EQ(sm->backGroundSound->clip, nullptr);
    ui().OnSoundButtonClick();
    EXPECT_TRUE(SectionSettings::SoundEnable());
    EXPECT_EQ(ui().soundImage->sprite, ui().soundEnableSprite);
    EXPECT_NE(sm->backGroundSound->clip, nullptr) << "main music again";
}

TEST_F(Effects, FadeCallbackRunsCoveredAfterHalfASecondAndClearsAfterOne) {
    start(2);
    int ran = 0;
    float covered = 0;
    ui().StartFadeScreen([&] {
        ++ran;
        // The alpha is taken inside the callback because the screen may already be clearing by the
        // time the test looks at it a frame or so later.
        covered = ui().fadeScreen->color.a;
    });
    wait(0.45);
    EXPECT_EQ(ran, 0);
    wait(0.07);
    EXPECT_EQ(ran, 1);
    EXPECT_FLOAT_EQ(covered, 1.0f) << "the callback runs under the covered screen";
    wait(0.5);
    EXPECT_FALSE(ui().fadeScreen->gameObject()->activeSelf());
    ui().StartFadeScreenItem(nullptr);  // covers and uncovers, nothing else
    // A null callback must be accepted. The screen is still active at 25 frames and gone by 56,
    // about 0.93 s after the call.
    wait(0.42);
    EXPECT_TRUE(ui().fadeScreen->gameObject()->activeSelf());
    wait(0.52);
    EXPECT_FALSE(ui().fadeScreen->gameObject()->activeSelf());
}

// One skip per scene: the reward comes once the video has run.
class Skip : public ScreensTest {
protected:
    // Skips from `level` with `last` as the furthest level, both set after start() so that loading
    // the scene cannot replace them. The six seconds let the rewarded video run out; the expected
    // values are the stored ones, not the live controller's.
    void skip(int level, int last, int wantLast, int wantCurrent) {
        start(2);
        SectionSettings::SetLastLevel(last);
        gc().currentLevelID = level;
        ui().gamePlay->OnClickSkipLevel();
        wait(6);
        EXPECT_EQ(SectionSettings::LastLevel(), wantLast);
        EXPECT_EQ(SectionSettings::CurrentLevel(), wantCurrent);
    }
};

TEST_F(Skip, FromTheFurthestLevelUnlocksTheNext) {
    // Level and furthest level are both 37, so both move on to 38.
    skip(37, 37, 38, 38);
    EXPECT_EQ(gc().currentLevelID, 38);
    EXPECT_EQ(count("ShowReward"), 1);
}

TEST_F(Skip, FromAnEarlierLevelMovesOnlyTheCurrentLevel) {
    // Going from 12 to 13 stays below the furthest level, which must keep its 37.
    skip(12, 37, 37, 13);
    EXPECT_EQ(gc().currentLevelID, 13);
}

TEST_F(Skip, TheLastLevelCannotBeSkipped) {
    // The expected current level of 2 is the one stored by start(2): skip() puts 101 in the live
    // controller only, and a refused skip stores nothing.
    skip(101, 101, 101, 2);
    EXPECT_EQ(count("ShowReward"), 0);
}

TEST_F(Effects, FailedAttemptShowsThePopupThenReloadsTheSameLevel) {
    start(2);
    // A furthest level of 9 differs from the level being played, so a restart that jumped to the
    // furthest one would fail the checks for level 2.
    SectionSettings::SetLastLevel(9);
    auto* before = &gc();
    gc().CheckFalse();
    auto* popup = ui().falsePopup;
    EXPECT_TRUE(popup->isOpen());
    EXPECT_EQ(ui().currentState, game::UIController::State::None);
    wait(1.2);
    EXPECT_TRUE(popup->isOpen());
    EXPECT_FALSE(ui().fadeScreen->gameObject()->activeSelf());
    wait(0.1);
    EXPECT_TRUE(ui().fadeScreen->gameObject()->activeSelf()) << "closing under the fade";
    // The reload replaces the scene, so from here `popup` is no longer used and `before` serves
    // only as an address to compare; gc() and ui() look up the new instances.
    wait(0.55);
    ASSERT_NE(game::GameController::instance, before) << "the scene was loaded anew";
    EXPECT_EQ(gc().currentLevelID, 2);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 2);
    EXPECT_FALSE(game::GameController::isReloadLevel);
    EXPECT_EQ(ui().currentState, game::UIController::State::Play);
}

// The prompt opens for wins at 5, 15 and 50, provided the player has not rated and the milestone
// is above the stored rate level. After a first prompt at 50, wins at 5 and 15 therefore stay
// quiet, while closing it at 5 still leaves 15 open to ask.
TEST_F(Effects, RatePromptFollowsMilestonesOnce) {
    struct Win {
        int level;
        bool rate;
        bool close;
        bool expectPopup;
    };
    struct Story {
        const char* name;
        std::vector<Win> wins;
    };
    for (const Story& s :
         {Story{"5 then 5 again", {{5, false, true, true}, {5, false, true, false}}},
          Story{"rated at 5", {{5, true, false, true}, {15, false, false, false}, {50, false, false, false}}},
          Story{"closed at 5", {{5, false, true, true}, {15, false, true, true}}},
          Story{"first win is 50", {{50, false, true, true}, {5, false, true, false}, {15, false, true, false}}},
          Story{"other levels", {{16, false, true, false}, {4, false, true, false}, {51, false, true, false}}}}) {
        // Both values are stored settings that outlive a scene load, so each story has to clear
        // what the one before it left.
        fr::Prefs::SetInt(game::RateController::RateLevelKey, 0);
        game::RateController::SetHasRate(false);
        start(2);
        auto* rc = game::RateController::instance;
        for (const Win& w : s.wins) {
            // CheckRateStatus takes the won level as one less than the current one, so a win at 5
            // is set up as 6.
            gc().currentLevelID = w.level + 1;  // the win popup has moved on
            rc->CheckRateStatus();
            wait(0.3);
            bool open = rc->ratePopup->isOpen();
            EXPECT_EQ(open, w.expectPopup) << s.name << ", win " << w.level;
            if (!open) continue;
            EXPECT_EQ(game::RateController::RateLevel(), w.level);
            if (w.rate) rc->ratePopup->OnRateButtonClick();
            else rc->ratePopup->OnClose();
            wait(0.3);
        }
    }
}

TEST_F(Effects, RateCloseButtonIsHiddenForThreeSeconds) {
    start(2);
    auto* popup = game::RateController::instance->ratePopup;
    popup->Show();
    // The Esc handling sits on the close button's own object, and must be refused as long as the
    // button is scaled to 0.
    auto* close = popup->btnX->gameObject()->GetComponent<game::BackKey>();
    wait(2.9);
    EXPECT_FLOAT_EQ(popup->btnX->localScale().x, 0);
    EXPECT_FALSE(close->usable()) << "Esc cannot close it yet";
    wait(0.4);
    EXPECT_NEAR(popup->btnX->localScale().x, 1.0f, 1e-3);
    EXPECT_TRUE(close->usable());
    EXPECT_EQ(game::BackKey::Topmost(), close);
    // Being shown the popup does not count as having rated.
    EXPECT_FALSE(game::RateController::HasRate());
}

// The snapshot needs the headless renderer for the capture camera.
class Snapshot : public ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        fr::app::setHeadless(true);
        ASSERT_TRUE(fr::render::Renderer::get().start(true));
        // SnapshotPath() follows the save directory, so the pictures land in the fixture's own
        // directory.
        fr::paths::setSaveDir(dir.path());
    }
    // Error lines about the snapshot file (services may log their own).
    int snapshotErrors() const {
        int n = 0;
        for (auto& e : log.errors()) n += e.find("shared img") != std::string::npos;
        return n;
    }
};

TEST_F(Snapshot, ShareWritesTheFileEachTimeAndSmallRectanglesAreIgnored) {
    start(2);
    auto* cap = gc().imageCapturing;
    std::string file = game::ImageCapturing::SnapshotPath();
    EXPECT_EQ(std::filesystem::path(file).filename(), "shared img.png");
    // One short side is enough to refuse the capture: 63 against 500. The refusal is silent,
    // leaving neither a file nor an error line.
    cap->TakeLevelScreenshot({0, 0, 63, 500});
    frtest::steps(2);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(snapshotErrors(), 0);

    win().OnOpen();
    // The popup stays open between the passes, so the second share also shows that the first left
    // the button and the capture camera ready for use.
    for (int i = 1; i <= 2; ++i) {
        win().OnClickButtonShare();
        wait(0.1);
        EXPECT_TRUE(ui().captureCanvasObj->activeSelf());
        EXPECT_EQ(cap->shares, i);
        fr::render::Pixels png;
        ASSERT_TRUE(fr::render::ReadPng(file, png));
        EXPECT_EQ(png.width, 720);
        EXPECT_EQ(png.height, 1280);
    }
    int sheets = 0;
    // The logged path must match the snapshot file exactly, once for each share.
    for (auto& l : log.lines) sheets += l.find("share sheet opened with \"" + file + "\"") != std::string::npos;
    EXPECT_EQ(sheets, 2);
}

TEST_F(Snapshot, FailedWriteLogsOneErrorAndThePopupStaysUsable) {
    start(2);
    // A directory now stands where the picture should go, so the file cannot be opened for
    // writing. The child inside keeps it from being removed as an empty directory.
    std::filesystem::create_directories(game::ImageCapturing::SnapshotPath() + "/blocked");
    SectionSettings::SetLastLevel(1);
    gc().currentLevelID = 1;
    win().OnOpen();
    win().OnClickButtonShare();
    wait(0.1);
    EXPECT_EQ(snapshotErrors(), 1);
    // Only a snapshot that was written counts as a share.
    EXPECT_EQ(gc().imageCapturing->shares, 0);
    // The next button unlocks a second after the popup opens; with the 0.1 s above this makes 1.1
    // s.
    wait(1.0);
    win().OnClickNextLevel();
    wait(0.6);
    EXPECT_FALSE(win().isOpen());
    EXPECT_EQ(gc().currentLevelID, 2);
}

}  // namespace
}  // namespace screenstest
