/*
 * Opens over the level just won, records the progress and leads on to the next screen. OnOpen
 * moves GameController's currentLevelID forward and stores it in SectionSettings, so the exits
 * work with the level to come, not the one just solved. The level list and next buttons go through
 * UIController's full-screen fade and call OnClose under its cover. OnClose puts back the alphas,
 * scales and position that OnOpen's tweens change, which the next opening relies on. Delayed work
 * tests its references or looks the singletons up again when it runs.
 */
#include "game/ui/WinPopup.hpp"

#include <algorithm>

#include "engine/anim/ParticleBurst.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/services/Bridge.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/ListLevel.hpp"
#include "game/ui/RateController.hpp"
#include "game/ui/UIController.hpp"

namespace game {

FR_REGISTER(WinPopup) {
    t.field("container", &WinPopup::container)
        .field("backdrop", &WinPopup::backdrop)
        .field("levelPlay", &WinPopup::levelPlay)
        .field("boardShowLevel", &WinPopup::boardShowLevel)
        .field("tittleText", &WinPopup::tittleText)
        .field("buttonNext", &WinPopup::buttonNext)
        .field("listButton", &WinPopup::listButton)
        .field("fxWin", &WinPopup::fxWin)
        .handler("OnOpen", &WinPopup::OnOpen)
        .handler("OnClose", &WinPopup::OnClose)
        .handler("OnClickSelectLevel", &WinPopup::OnClickSelectLevel)
        .handler("OnClickNextLevel", &WinPopup::OnClickNextLevel)
        .handler("OnClickNext", &WinPopup::OnClickNext)
        .handler("OnClickButtonShare", &WinPopup::OnClickButtonShare);
}

// The titles are set here alone in this file: tittleRandoms is not among the registered fields
// above.
WinPopup::WinPopup() : tittleRandoms{"Very Impressive!", "Amazing !", "Righteous Distress", "So Good", "So Easy"} {}

namespace {
// Serves both as the id of the last level and as the upper limit for the stored ids.
constexpr int kTotal = SectionSettings::TotalLevel;
UIController* ui() { return UIController::instance; }
}  // namespace

void WinPopup::OnOpen() {
    gameObject()->SetActive(true);
    if (backdrop) backdrop->gameObject()->SetActive(true);
    open_ = true;
    auto* gc = GameController::instance;
    // Has to run before the id is advanced below. Afterwards, winning the level before the last
    // would also leave the id equal to kTotal.
    if (gc && !GameController::playBeforeLastLevel && gc->currentLevelID == kTotal) SectionSettings::SetIsWinAll(true);
    if (auto* sm = SoundManager::instance) sm->PlayRandomAudioClip(sm->listDialogWin);
    for (fr::Transform* b : listButton)
        if (b) fr::TweenAnimation::DORestartById(b->gameObject(), "Display");
    if (gc) {
        // The unlocked level grows only when the newest one was won, so the comparison needs the
        // id before its increment. With LastLevel at 7, winning 7 gives 8 for both; replaying 3
        // leaves LastLevel at 7 and makes 4 current. Both stop at kTotal.
        if (gc->currentLevelID == SectionSettings::LastLevel())
            SectionSettings::SetLastLevel(std::clamp(SectionSettings::LastLevel() + 1, 0, kTotal));
        gc->currentLevelID = std::clamp(gc->currentLevelID + 1, 0, kTotal);
        SectionSettings::SetCurrentLevel(gc->currentLevelID);
    }
    if (buttonNext) {
        buttonNext->interactable = false;
        // The button may be destroyed within the second, so the delayed unlock tests a reference
        // instead of using the raw pointer.
        fr::Ref<fr::Button> next(buttonNext);
        TaskUtil::Delay(
            this,
            [next] {
                if (next) next->interactable = true;
            },
            1.0f);
    }
    if (tittleText && !tittleRandoms.empty())
        tittleText->text = tittleRandoms[size_t(fr::Random::Range(0, int(tittleRandoms.size())))];

    // A missing level, offset or board counts as the origin, so the move below still has a defined
    // target.
    fr::Vec3 P = gc && gc->currentLevel && gc->currentLevel->offset ? gc->currentLevel->offset->position() : fr::Vec3{};
    fr::Vec3 B = boardShowLevel ? boardShowLevel->position() : fr::Vec3{};
    if (container) fr::tw::Fade(container, 1.0f, 0.5f);
    if (backdrop) fr::tw::Fade(backdrop, 1.0f, 0.5f);
    if (levelPlay) {
        // Shrinking levelPlay to 0.9 about its own origin brings a point at P to 0.9 P, so the
        // target B - 0.9 P lands that point on the board. With P.x = 2 and B.x = 3 the target is
        // 1.2, and 1.2 + 1.8 = 3. This holds only if levelPlay starts at the origin with scale 1,
        // as OnClose leaves it.
        fr::tw::Move(levelPlay->transform(), B - P * 0.9f, 0.5f);
        fr::tw::Scale(levelPlay->transform(), 0.9f, 0.5f);
    }
    // Copied into checked references because the burst may run half a second later, after some
    // effects are gone.
    std::vector<fr::Ref<fr::ParticleBurst>> fx(fxWin.begin(), fxWin.end());
    auto burst = [fx] {
        for (auto& f : fx)
            if (f) f->Play(true);
    };
    // The confetti waits for the shrink to end; with no level to shrink it starts at once.
    if (gc && gc->currentLevel) fr::tw::Scale(gc->currentLevel->transform(), 0.9f, 0.5f)->OnComplete(burst);
    else burst();
    // The delay is tied to the rate controller, not to this popup, and the instance is looked up
    // again when it fires.
    if (auto* rc = RateController::instance)
        TaskUtil::Delay(
            rc,
            [] {
                if (RateController::instance) RateController::instance->CheckRateStatus();
            },
            0.25f);
    TaskUtil::Delay(
        this,
        [] {
            if (ui()) ui()->ShowCrossAdsWin();
        },
        0.1f);
}

void WinPopup::OnClose() {
    for (fr::ParticleBurst* f : fxWin)
        if (f) f->Stop(true);
    if (auto* gc = GameController::instance) gc->isWin = false;
    if (ui()) ui()->HideCrossAdsWin();
    if (container) {
        // The fade started by OnOpen may still be running if the popup closes within half a
        // second. It is killed first, or it would raise the alpha again after the reset.
        fr::tw::Kill(container);
        container->groupAlpha = 0;
    }
    if (backdrop) {
        fr::tw::Kill(backdrop);
        backdrop->groupAlpha = 0;
        backdrop->gameObject()->SetActive(false);
    }
    // Buttons are left at zero scale, so they stay out of sight until "Display" is restarted at
    // the next opening.
    for (fr::Transform* b : listButton)
        if (b) b->setLocalScale({0, 0, 0});
    if (levelPlay) {
        // Returns the play area to scale 1 at its parent's origin, the state that OnOpen's target
        // formula assumes. The tweens go first, as with the fades.
        fr::tw::Kill(&levelPlay->transform());
        levelPlay->transform().setLocalScale({1, 1, 1});
        levelPlay->transform().setLocalPosition({0, 0, 0});
    }
    open_ = false;
    gameObject()->SetActive(false);
}

void WinPopup::OnClickSelectLevel() {
    if (!ui()) return;
    fr::Ref<WinPopup> self(this);
    // Nothing is saved here, since OnOpen has already stored the next level. If the popup is
    // destroyed during the fade only its OnClose is skipped; the rest still runs.
    ui()->StartFadeScreen([self] {
        auto* u = UIController::instance;
        if (u && u->hintObj) u->hintObj->SetActive(true);
        if (auto* gc = GameController::instance) gc->DestroyLevel();
        Bridge::Interstitial(InterstitialPosition::BackButtonClick);
        if (auto* sm = SoundManager::instance) sm->PlayBackgroundSound(sm->listMusicMain);
        if (self) self->OnClose();
        if (u && u->listLevel) u->listLevel->OnOpen(false, false);
    });
}

void WinPopup::OnClickNextLevel() {
    // The next button is locked for the first second; keys and scripts obey it too.
    if (buttonNext && !buttonNext->interactable) return;
    if (!ui()) return;
    if (buttonNext) buttonNext->interactable = false;  // one press per popup
    fr::Ref<WinPopup> self(this);
    ui()->StartFadeScreen([self] {
        // Closing comes before NextLevel, so isWin is cleared and levelPlay is back at full size
        // before the next level is requested.
        if (self) self->OnClose();
        auto* gc = GameController::instance;
        auto* u = UIController::instance;
        if (!gc) return;
        if (gc->currentLevelID == kTotal && !GameController::playBeforeLastLevel) {
            gc->currentLevelID = 1;
            gc->DestroyLevel();
            SectionSettings::SetCurrentLevel(1);
            if (u && u->listLevel) u->listLevel->OnOpen(true, false);
            return;
        }
        gc->NextLevel();
        // No interstitial is shown while the id read after NextLevel is 1 or 2.
        if (gc->currentLevelID > 2) Bridge::Interstitial(InterstitialPosition::NextButtonClick);
        if (u && u->gamePlay) u->gamePlay->OnOpen();
    });
}

void WinPopup::OnClickNext() {
    // The flag is static, so it outlives the controller object when the scene is loaded again, and
    // it is set before the load is asked for.
    GameController::isClickNextLevel = true;
    fr::World::get().LoadScene("GamePlay");
    if (auto* gc = GameController::instance) SectionSettings::SetCurrentLevel(gc->currentLevelID);
}

void WinPopup::OnClickButtonShare() {
    if (ui() && ui()->captureCanvasObj) ui()->captureCanvasObj->SetActive(true);
    // The canvas is switched on first and the capture waits 0.05 s, about three frames at 60 fps,
    // which gives the canvas time to appear.
    TaskUtil::Delay(
        this,
        [] {
            if (auto* gc = GameController::instance) gc->CapturePose2WhenWin();
        },
        0.05f);
}

}  // namespace game
