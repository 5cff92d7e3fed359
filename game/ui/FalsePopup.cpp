/*
 * Shows the failure screen and restarts the level behind a fade. Opening starts the sound, the
 * panel fade and the character, then schedules the close. Closing clears the controller's win flag
 * and the stroke, and once the screen is covered it reloads the scene and resets the popup.
 */
#include "game/ui/FalsePopup.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/UIController.hpp"

namespace game {

FR_REGISTER(FalsePopup) {
    t.field("container", &FalsePopup::container)
        .field("failSkeleton", &FalsePopup::failSkeleton)
        .field("failSkeletonData", &FalsePopup::failSkeletonData)
        .handler("OnOpen", &FalsePopup::OnOpen)
        .handler("OnClose", &FalsePopup::OnClose)
        .handler("ReloadLevel", &FalsePopup::ReloadLevel);
}

void FalsePopup::setSkeleton(bool on) {
    if (!failSkeleton) return;
    // An empty asset path unloads the character while the popup is closed.
    failSkeleton->skeletonData = on ? failSkeletonData : fr::AssetPath{};
    failSkeleton->startAnimation.clear();
    failSkeleton->Initialize();
}

void FalsePopup::OnOpen() {
    gameObject()->SetActive(true);
    open_ = true;
    if (SoundManager::instance) SoundManager::instance->PlayLose();
    if (container) fr::tw::Fade(container, 1.0f, 0.5f);
    setSkeleton(true);
    if (failSkeleton && failSkeleton->skeleton()) {
        auto& state = failSkeleton->state();
        state.SetAnimation(0, "in", false);
        // "in" plays once without looping; its completion starts "idle", whose own completion
        // starts it again. The flag keeps a reopened popup from adding a second listener.
        if (!completionHooked_) {
            // Each time an animation ends the character idles again, until the popup closes.
            fr::Ref<fr::SkeletonAnimation> sk(failSkeleton);
            state.onComplete.push_back([sk](int track, const std::string&) {
                if (sk && track == 0) sk->state().SetAnimation(0, "idle", false);
            });
            completionHooked_ = true;
        }
    }
    // Passing this as owner ties the delayed close to the popup.
    TaskUtil::Delay(
        this, [this] { OnClose(); }, 1.25f);
}

void FalsePopup::OnClose() {
    auto* gc = GameController::instance;
    if (gc) {
        gc->isWin = false;
        if (gc->line) gc->line->setPositionCount(0);
    }
    auto* ui = UIController::instance;
    if (ui) ui->HideCrossAdsWin();
    fr::Ref<FalsePopup> self(this);
    // Runs once the fade covers the screen, or at once when there is no UIController. The popup
    // may be gone by then, hence the checked reference.
    auto covered = [self] {
        if (!self) return;
        self->ReloadLevel();
        if (self->container) self->container->groupAlpha = 0;
        self->setSkeleton(false);
        self->open_ = false;
        self->gameObject()->SetActive(false);
    };
    if (ui) ui->StartFadeScreen(covered);
    else covered();
}

void FalsePopup::ReloadLevel() {
    // Set before the load because the flag is static and so carries over to the reloaded scene.
    GameController::isReloadLevel = true;
    fr::World::get().LoadScene("GamePlay");
    if (auto* gc = GameController::instance) SectionSettings::SetCurrentLevel(gc->currentLevelID);
}

}  // namespace game
