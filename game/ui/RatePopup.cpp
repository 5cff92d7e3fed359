/*
 * Opens and closes the rating request by scaling its panel and close button. OnOpen grows the
 * panel and reveals the button after a delay; OnClose puts both back to scale 0, the state the
 * next opening starts from.
 */
#include "game/ui/RatePopup.hpp"

#include "engine/core/Log.hpp"
#include "engine/data/Registry.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/services/Bridge.hpp"
#include "game/ui/RateController.hpp"
#include "game/ui/UIController.hpp"

namespace game {

FR_REGISTER(RatePopup) {
    t.field("container", &RatePopup::container)
        .field("btnX", &RatePopup::btnX)
        .handler("OnOpen", &RatePopup::OnOpen)
        .handler("Show", &RatePopup::Show)
        .handler("OnClose", &RatePopup::OnClose)
        .handler("OnRateButtonClick", &RatePopup::OnRateButtonClick);
}

namespace {
void openRate(Bridge* bridge) {
    if (bridge) bridge->OpenRate();
    else fr::log::info("OpenRate");
}
}  // namespace

void RatePopup::OnOpen() {
    // The object is switched on first because the delay below runs on this component.
    gameObject()->SetActive(true);
    if (container) fr::tw::Scale(*container, 1.35f, 0.5f)->SetEase(fr::Ease::OutBack);
    fr::Ref<fr::GameObject> x(btnX ? btnX->gameObject() : nullptr);
    TaskUtil::Delay(
        this,
        [x] {
            if (x) fr::tw::Scale(x->transform(), fr::Vec3{1, 1, 1}, 0.25f);
        },
        3.0f);
    if (UIController::instance) UIController::instance->FadeInPanel();
}

void RatePopup::OnClose() {
    if (UIController::instance) UIController::instance->FadeOutPanel();
    if (btnX) {
        // The tween is ended before the scale is reset, as a running one would write its own scale
        // over the zero.
        fr::tw::Kill(btnX);
        btnX->setLocalScale({0, 0, 0});
    }
    if (container) {
        fr::tw::Kill(container);
        container->setLocalScale({0, 0, 0});
    }
    gameObject()->SetActive(false);
}

void RatePopup::OnRateButtonClick() {
    // Stored before the rating page is opened, so CheckRateStatus stops asking whether or not the
    // player really rates.
    RateController::SetHasRate(true);
    openRate(Bridge::instance());
    OnClose();
}

}  // namespace game
