/*
 * Runs the screen-wide effects and polls the Esc and M keys. The full-screen fade covers the view,
 * starts its own uncovering and then runs the caller's callback, so screens are swapped while the
 * cover is opaque, and Esc is ignored until the fade object is switched off again. The dimming
 * panel has one coroutine slot, and starting a new panel fade stops the one before it. The
 * settings group keeps its state in two flags, while the sound switch lives in SoundManager and
 * the icon is repainted from there.
 */
#include "game/ui/UIController.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/data/Registry.hpp"
#include "engine/input/Input.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/services/CrossAdsEvent.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/BackKey.hpp"
#include "game/ui/FalsePopup.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/ListLevel.hpp"
#include "game/ui/Toast.hpp"
#include "game/ui/WinPopup.hpp"

namespace game {

FR_REGISTER(UIController) {
    t.field("listLevel", &UIController::listLevel)
        .field("winPopup", &UIController::winPopup)
        .field("falsePopup", &UIController::falsePopup)
        .field("gamePlay", &UIController::gamePlay)
        .field("hintObj", &UIController::hintObj)
        .field("captureCanvasObj", &UIController::captureCanvasObj)
        .field("panelPopup", &UIController::panelPopup)
        .field("whiteBottomImage", &UIController::whiteBottomImage)
        .field("fadeScreen", &UIController::fadeScreen)
        .field("crossAdsWinPopup", &UIController::crossAdsWinPopup)
        .field("listSettingButton", &UIController::listSettingButton)
        .field("soundImage", &UIController::soundImage)
        .field("soundEnableSprite", &UIController::soundEnableSprite)
        .field("soundDisableSprite", &UIController::soundDisableSprite)
        .handler("OnSettingButtonClick", &UIController::OnSettingButtonClick)
        .handler("OnSoundButtonClick", &UIController::OnSoundButtonClick)
        .handler("ResetZoomSetting", &UIController::ResetZoomSetting)
        .handler("FadeInPanel", &UIController::FadeInPanel)
        .handler("FadeOutPanel", &UIController::FadeOutPanel)
        .handler("ShowWhiteImage", &UIController::ShowWhiteImage)
        .handler("HideWhiteImage", &UIController::HideWhiteImage);
}

// The engine runs at its 60 fps target already (fr::Time::targetFrameRate).
void UIController::Awake() {
    // The first controller to wake is published. A second one that wakes while the first is alive
    // changes neither pointer, and its Update then returns early.
    if (!published_) {
        published_ = this;
        instance = this;
    }
}

// Each pointer is cleared only if it names this object, so destroying a duplicate leaves the
// published controller in place. Once both are null, the next Awake can publish itself.
void UIController::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (published_.get() == this) published_ = nullptr;
}

void UIController::Start() { UpdateSoundIcon(); }

void UIController::Update() {
    // Keys are polled, so two live controllers would both see the same press: M would flip the
    // sound twice and end where it began.
    if (instance != this) return;
    if (fr::Input::GetKeyDown(fr::Key::Escape)) pressBackKey();
    if (fr::Input::GetKeyDown(fr::Key::M)) toggleSoundByKey();
}

// The desktop's sound key: the settings group's switch, told in a toast
// because the group is usually folded away.
void UIController::toggleSoundByKey() {
    // Checked here because the toast line dereferences the manager. The toast reads the switch
    // after the click has flipped it, so the message names the new state.
    if (!SoundManager::instance) return;
    OnSoundButtonClick();
    Toast::Show(SoundManager::instance->SoundEnable() ? "Sound on" : "Sound off");
}

// The fade object stays active through both covering and uncovering, so Esc is dropped until
// EndFadeScreen's tween has finished, not just until the new screen is in place.
void UIController::pressBackKey() {
    // Nothing is pressed while the screen changes under the fade.
    if (fadeScreen && fadeScreen->gameObject()->activeInHierarchy()) return;
    if (BackKey* k = BackKey::Topmost()) k->Press();
}

// ---- full-screen fade ----

void UIController::fadeScreenFor(float cover, const Callback& callback) {
    // Without a fade image the callback runs at once, inside this call, so the screen change it
    // carries still happens.
    if (!fadeScreen) {
        if (callback) callback();
        return;
    }
    fadeScreen->gameObject()->SetActive(true);
    // The tween may outlive this controller. The reference is tested on completion: if the
    // controller is gone the uncovering is skipped, but the callback still runs. The callback is
    // captured by value because the caller's object may no longer exist by then.
    fr::Ref<UIController> self(this);
    auto t = fr::tw::Fade(fadeScreen, 1.0f, cover);
    t->SetEase(fr::Ease::InBack);
    t->OnComplete([self, callback] {
        if (self) self->EndFadeScreen();
        if (callback) callback();
    });
}

// The two variants differ only in the covering time. Uncovering takes 0.5 s in both, so the whole
// effect lasts about 1.0 s here and 0.9 s for the item variant.
void UIController::StartFadeScreen(const Callback& callback) { fadeScreenFor(0.5f, callback); }
void UIController::StartFadeScreenItem(const Callback& callback) { fadeScreenFor(0.4f, callback); }

void UIController::EndFadeScreen() {
    if (!fadeScreen) return;
    // Held as a checked reference because the object is touched half a second later, when the
    // scene may have dropped it.
    fr::Ref<fr::GameObject> go(fadeScreen->gameObject());
    auto t = fr::tw::Fade(fadeScreen, 0.0f, 0.5f);
    t->SetEase(fr::Ease::OutBack);
    t->OnComplete([go] {
        if (go) go->SetActive(false);
    });
}

// ---- dimming panel ----

fr::Routine UIController::FadeIn(fr::Image* image, float time, Callback callback) {
    // Starts from alpha 0 whatever the image shows now. With time 0.25, an elapsed 0.125 gives
    // half of 190/255, about 0.37. The loop leaves before reaching the full value, so the
    // assignment after it sets the exact target; a time of 0 skips the loop and its division.
    float target = kPanelAlpha;
    float elapsed = 0;
    while (elapsed < time) {
        image->color.a = fr::lerp(0.0f, target, elapsed / time);
        elapsed += fr::Time::deltaTime();
        co_await fr::NextFrame{};
    }
    image->color.a = target;
    if (callback) callback();
}

fr::Routine UIController::FadeOut(fr::Image* image, float time, Callback onComplete) {
    // Starts from the present alpha, so a fade-in cut short at 0.3 fades down from 0.3 without a
    // jump. The loop body writes only while t is below 1, so the completion callback is what
    // finally takes the image off the screen.
    float from = image->color.a;
    float t = 0;
    do {
        image->color.a = fr::lerp(from, 0.0f, t);
        co_await fr::NextFrame{};
        t += fr::Time::deltaTime() / time;
    } while (t < 1);
    if (onComplete) onComplete();
}

// One routine drives the panel at a time, so a fade-out that is still
// running cannot switch off a panel that has just been faded in again.
void UIController::startPanel(fr::Routine r) {
    // The old routine is stopped first, and its completion callback goes with it. On an inactive
    // or disabled controller nothing is started and the handle becomes 0, which the next call
    // reads as nothing to stop.
    if (panelRoutine_) StopCoroutine(panelRoutine_);
    panelRoutine_ = isActiveAndEnabled() ? StartCoroutine(std::move(r)) : 0;
}

void UIController::FadeInPanel() {
    if (!panelPopup) return;
    panelPopup->gameObject()->SetActive(true);
    startPanel(FadeIn(panelPopup, 0.25f, nullptr));
}

// The same fade as FadeInPanel in 0.1 s instead of 0.25 s; both share the panel's routine slot, so
// the later call wins.
void UIController::FadeInPanelForLoading() {
    if (!panelPopup) return;
    panelPopup->gameObject()->SetActive(true);
    startPanel(FadeIn(panelPopup, 0.1f, nullptr));
}

void UIController::FadeOutPanel() {
    if (!panelPopup) return;
    fr::Ref<fr::GameObject> go(panelPopup->gameObject());
    // The panel is switched off only when this fade runs to its end; a fade-in started meanwhile
    // stops the routine and the panel stays active.
    startPanel(FadeOut(panelPopup, 0.25f, [go] {
        if (go) go->SetActive(false);
    }));
}

// ---- white strip behind the banner ----

void UIController::ShowWhiteImage() {
    if (whiteBottomImage) whiteBottomImage->gameObject()->SetActive(true);
}

void UIController::HideWhiteImage() {
    if (whiteBottomImage) whiteBottomImage->gameObject()->SetActive(false);
}

void UIController::ChangeWhiteImageSizeForIphoneX(float bottomSize) {
    if (!whiteBottomImage) return;
    fr::Vec2 size = whiteBottomImage->rect().sizeDelta;
    whiteBottomImage->setSizeDelta({size.x, bottomSize});
}

// ---- settings group ----

void UIController::OnSettingButtonClick() {
    // The showing flag flips at the start, so during the animation it already tells the state
    // being moved to. Further clicks are ignored until the lock below is released.
    if (isPlaySettingAnim) return;
    bool expand = !settingGroupShowing;
    settingGroupShowing = expand;
    isPlaySettingAnim = true;
    for (fr::Transform* b : listSettingButton)
        if (b) fr::TweenAnimation::DORestartById(b->gameObject(), expand ? "Out" : "In");
    // The lock lasts a fixed 0.5 s and is not tied to the tweens, so an "In" or "Out" tween made
    // longer than that could be restarted midway.
    TaskUtil::Delay(
        this, [this] { isPlaySettingAnim = false; }, 0.5f);
}

// Folds the group at once, without animation. Tweens on each button are killed before the scale is
// set, since a running one would write its own scale over the zero on a later frame.
void UIController::ResetZoomSetting() {
    settingGroupShowing = false;
    isPlaySettingAnim = false;
    for (fr::Transform* b : listSettingButton) {
        if (!b) continue;
        fr::tw::Kill(b);
        b->setLocalScale({0, 0, 0});
    }
}

void UIController::OnSoundButtonClick() {
    auto* sm = SoundManager::instance;
    if (!sm) return;
    // The switch is flipped first because the icon is chosen from the manager's state, not from a
    // copy kept here.
    sm->SetSoundEnable(!sm->SoundEnable());
    UpdateSoundIcon();
    sm->UpdateSoundBG();
}

void UIController::UpdateSoundIcon() {
    if (!soundImage) return;
    // With no sound manager in the scene the icon shows sound as on.
    bool on = SoundManager::instance ? SoundManager::instance->SoundEnable() : true;
    soundImage->sprite = on ? soundEnableSprite : soundDisableSprite;
}

// ---- promotion slot ----

void UIController::ShowCrossAdsWin() {
    if (crossAdsWinPopup) crossAdsWinPopup->ShowCrossAds();
}

void UIController::HideCrossAdsWin() {
    if (crossAdsWinPopup) crossAdsWinPopup->HideCrossAds();
}

}  // namespace game
