/*
 * Keeps the player waiting while a rewarded video loads. OnOpen shows the loading state, asks for
 * a reload and starts a routine that calls check once a second. A check closes the popup when a
 * video is available, while the fifth one shows the no-video message instead. The routine and the
 * delayed close run on the UIController when there is one, and both hold a checked reference to
 * the popup.
 */
#include "game/ui/LoadingAdsPopup.hpp"

#include <concepts>

#include "engine/data/Registry.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/services/Bridge.hpp"
#include "game/ui/UIController.hpp"

namespace game {

FR_REGISTER(LoadingAdsPopup) {
    t.field("Loadding", &LoadingAdsPopup::Loadding)
        .field("Novideo", &LoadingAdsPopup::Novideo)
        .handler("OnOpen", &LoadingAdsPopup::OnOpen)
        .handler("OnClose", &LoadingAdsPopup::OnClose)
        .handler("OnNovideoAvailible", &LoadingAdsPopup::OnNovideoAvailible);
}

namespace {
// Without a bridge (tests of the popup alone) a video counts as available.
bool videoAvailable(Bridge* bridge) {
    if (LoadingAdsPopup::availability) return LoadingAdsPopup::availability();
    return bridge ? bridge->isAvailableVideoAds() : true;
}
void reloadVideo(Bridge* bridge) {
    if (bridge) bridge->ReloadVideo();
}
}  // namespace

void LoadingAdsPopup::OnOpen() {
    // With a video ready there is nothing to wait for and the popup stays shut.
    if (videoAvailable(Bridge::instance())) return;
    gameObject()->SetActive(true);
    countCheck = 0;
    isOpen = true;
    // The checks run on the controller: closing switches this object off
    // before they have counted to five.
    if (checking_ && checkOwner_) checkOwner_->StopCoroutine(checking_);
    fr::Component* owner = UIController::instance ? static_cast<fr::Component*>(UIController::instance) : this;
    // The owner is remembered because a routine has to be stopped on the component that started
    // it, and UIController::instance may differ by the next opening.
    checkOwner_ = owner;
    checking_ = owner->StartCoroutine(checkEverySecond(fr::Ref<LoadingAdsPopup>(this)));
    if (Loadding) Loadding->SetActive(true);
    if (Novideo) Novideo->SetActive(false);
    reloadVideo(Bridge::instance());
    if (UIController::instance) UIController::instance->FadeInPanelForLoading();
}

fr::Routine LoadingAdsPopup::checkEverySecond(fr::Ref<LoadingAdsPopup> self) {
    while (self) {
        self->check();
        if (self->countCheck >= 5) {
            // Clearing the handle keeps the next OnOpen from stopping a routine that has already
            // ended.
            self->checking_ = 0;
            co_return;
        }
        co_await fr::WaitSeconds{1.0};
    }
}

void LoadingAdsPopup::check() {
    ++countCheck;
    // The fifth check comes about four seconds after the first and no longer asks for a video.
    // Earlier checks may call OnClose on a popup already closed, which its isOpen test absorbs.
    if (countCheck >= 5) OnNovideoAvailible();
    else if (videoAvailable(Bridge::instance())) OnClose();
}

void LoadingAdsPopup::OnNovideoAvailible() {
    if (Loadding) Loadding->SetActive(false);
    if (Novideo) Novideo->SetActive(true);
}

void LoadingAdsPopup::OnClose() {
    if (!isOpen) return;
    fr::Ref<LoadingAdsPopup> self(this);
    // The wait runs on the controller: this object may be switched off first.
    fr::Component* owner = UIController::instance ? static_cast<fr::Component*>(UIController::instance) : this;
    TaskUtil::Delay(
        owner,
        [self] {
            // The popup counts as open until this runs, a quarter of a second after the close was
            // asked for.
            if (!self) return;
            if (UIController::instance) UIController::instance->FadeOutPanel();
            self->gameObject()->SetActive(false);
            self->isOpen = false;
        },
        0.25f);
}

}  // namespace game
