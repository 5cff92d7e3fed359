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
bool videoAvailable(Bridge* bridge) { return bridge ? bridge->isAvailableVideoAds() : true; }
void reloadVideo(Bridge* bridge) {
    if (bridge) bridge->ReloadVideo();
}
}  // namespace

void LoadingAdsPopup::OnOpen() {
    if (videoAvailable(Bridge::instance())) return;
    gameObject()->SetActive(true);
    countCheck = 0;
    isOpen = true;
    if (checking_) StopCoroutine(checking_);
    checking_ = StartCoroutine(checkEverySecond());
    if (Loadding) Loadding->SetActive(true);
    if (Novideo) Novideo->SetActive(false);
    reloadVideo(Bridge::instance());
    if (UIController::instance) UIController::instance->FadeInPanelForLoading();
}

fr::Routine LoadingAdsPopup::checkEverySecond() {
    for (;;) {
        check();
        if (countCheck >= 5) {
            checking_ = 0;
            co_return;
        }
        co_await fr::WaitSeconds{1.0};
    }
}

void LoadingAdsPopup::check() {
    ++countCheck;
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
    TaskUtil::Delay(owner, [self] {
        if (!self) return;
        if (UIController::instance) UIController::instance->FadeOutPanel();
        self->gameObject()->SetActive(false);
        self->isOpen = false;
    }, 0.25f);
}

}  // namespace game
