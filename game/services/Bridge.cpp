/*
 * Passes requests from scene handlers and game code on to the ad component, the cross-promotion
 * component, the URL opener and the log. Callers reach it through instance(), whose published
 * pointer is set by that lookup or by Awake and cleared by OnDestroy. ShowReward wraps the
 * caller's action in a listener that feeds the main-thread queue, and Update drains that queue.
 * The page openers share openSetting, which finds the address in the deployment settings.
 */
#include "game/services/Bridge.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"
#include "engine/platform/AdService.hpp"
#include "engine/platform/Deploy.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "game/services/ShowAds.hpp"
#include "game/services/Tamblocrossinstall.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/UIController.hpp"

namespace game {

FR_REGISTER(Bridge) {
    // The cast picks the overload without arguments; the bare name would be ambiguous beside the
    // one that takes a position.
    t.handler("ShowInterstitial", static_cast<void (Bridge::*)()>(&Bridge::ShowInterstitial))
        .handler("ShowBanner", &Bridge::ShowBanner)
        .handler("HideBanner", &Bridge::HideBanner)
        .handler("HideCrossAds", &Bridge::HideCrossAds)
        .handler("OpenRate", &Bridge::OpenRate)
        .handler("OpenInstagram", &Bridge::OpenInstagram)
        .handler("Facebook", &Bridge::Facebook)
        .handler("Youtube", &Bridge::Youtube)
        .handler("Twitter", &Bridge::Twitter)
        .handler("MoreGame", &Bridge::MoreGame);
}

const char* positionName(InterstitialPosition p) {
    switch (p) {
        case InterstitialPosition::LoadLevel:
            return "LoadLevel";
        case InterstitialPosition::NextButtonClick:
            return "NextButtonClick";
        case InterstitialPosition::ShowWinPopup:
            return "ShowWinPopup";
        case InterstitialPosition::ShowLose:
            return "ShowLose";
        case InterstitialPosition::BackButtonClick:
            return "BackButtonClick";
        case InterstitialPosition::BackToMainMenu:
            return "BackToMainMenu";
    }
    // Reached only by a value cast from outside the enum.
    return "?";
}

namespace {
void openSetting(const char* key) {
    std::string url = fr::deploy::get(key);
    if (url.empty()) {
        fr::log::err("no \"", key, "\" in config/deploy.json; nothing opened");
        return;
    }
    fr::platform::openUrl(url);
}
}  // namespace

Bridge* Bridge::instance() {
    if (published_) return published_;
    // A component already being destroyed is passed over, so the lookup does not publish a pointer
    // that is about to go stale.
    for (auto& root : fr::World::get().roots())
        if (auto* b = root->GetComponentInChildren<Bridge>(true); b && !b->destroying()) return published_ = b;
    return nullptr;
}

void Bridge::Awake() {
    // published_ may already be this object, because instance() can publish it before Awake runs;
    // only a different one makes this a duplicate.
    if (published_ && published_ != this) {
        serviceobject::DestroyDuplicate(this);
        return;
    }
    published_ = this;
    serviceobject::Persist(this, "Bridge");
}

void Bridge::Update() { ExecuteOnMainThread->Drain(); }

void Bridge::OnDestroy() {
    // A duplicate that is destroyed must leave the surviving instance published.
    if (published_ == this) published_ = nullptr;
}

void Bridge::ShowReward(std::function<void()> action) {
    fr::log::info("ShowReward");
    auto event = std::make_shared<SuccessEvent>();
    // The listener holds the queue weakly: if the bridge is gone when the reward arrives, the
    // action is dropped. Otherwise it runs in the next drain by Update, not inside the ad event.
    std::weak_ptr<MainThreadQueue> queue = ExecuteOnMainThread;
    event->listeners.push_back([queue, action = std::move(action)] {
        if (auto q = queue.lock()) q->Enqueue(action);
    });
    ShowAds::Ensure()->ShowAd(event);
}

void Bridge::ShowInterstitial() {
    fr::log::info("ShowInterstitial");
    ShowAds::Ensure()->ShowInterstitial();
}

void Bridge::ShowInterstitial(InterstitialPosition position) {
    // The position only changes the log line; pacing is the same for every place.
    fr::log::info(positionName(position));
    ShowAds::Ensure()->ShowInterstitial();
}

void Bridge::ShowBanner() {
    fr::log::info("Show banner");
    if (auto* ui = UIController::instance) ui->ShowWhiteImage();
    // Instance() rather than Ensure(): a banner request does not create the ad component when the
    // scene has none.
    if (auto* ads = ShowAds::Instance()) ads->showBanner();
}

void Bridge::HideBanner() {
    fr::log::info("Hide banner");
    if (auto* ui = UIController::instance) ui->HideWhiteImage();
    if (auto* ads = ShowAds::Instance()) ads->hideBanner();
}

// Pads to two digits and leaves longer numbers whole: 9 gives "09", 10 gives "10", 123 gives
// "123".
std::string Bridge::levelEvent(const std::string& prefix, int lv) { return prefix + (lv < 10 ? "0" : "") + std::to_string(lv); }

void Bridge::SendEventLoadLevel(int lv) { fr::log::info(levelEvent("Load ", lv)); }
void Bridge::SendEventCompleteLevel(int lv) { fr::log::info(levelEvent("Complete ", lv)); }
void Bridge::SendEventWatchHintLevel(int lv) { fr::log::info(levelEvent("Watch Hint ", lv)); }

float Bridge::slotScale(float rx, float ry) {
    if (ry <= 0) return 1;
    // Wide canvases are measured against 1280, square and tall ones against 720: 1920 x 1080 gives
    // 1920 / 1280 = 1.5, and 1080 x 1920 gives 1080 / 720 = 1.5.
    return rx / ry > 1 ? rx / 1280.0f : rx / 720.0f;
}

void Bridge::ShowCrossAds(fr::Transform* container, float delayShow) {
    fr::log::info("ShowCrossAds");
    container_ = container;
    if (!container) return;
    // Stays 1 when no parent scaler is found or it does not scale with the screen size.
    float f = 1;
    auto* scaler = container->gameObject()->GetComponentInParent<fr::CanvasScaler>();
    if (scaler && scaler->uiScaleMode == fr::CanvasScaler::ScaleMode::ScaleWithScreenSize)
        f = slotScale(scaler->referenceResolution.x, scaler->referenceResolution.y);
    container->setLocalScale({f, f, f});
    // The slot's placeholder background goes; it is only there to place the slot.
    if (auto* placeholder = container->gameObject()->GetComponent<fr::Image>()) {
        placeholder->setEnabled(false);
        fr::Destroy(placeholder);
    }
    if (auto* cross = Tamblocrossinstall::instance) cross->ShowCrossAds(container, delayShow);
    else fr::log::err("ShowCrossAds: no Tamblocrossinstall in the scene");
}

void Bridge::HideCrossAds() {
    fr::log::info("HideCrossAds");
    if (auto* cross = Tamblocrossinstall::instance) cross->HideAds();
}

void Bridge::OnAdsOpen() {
    if (auto* sm = SoundManager::instance) sm->MuteSoundWhenAdsOpen();
}

// A rewarded video can lead here twice, since ShowAds calls it for the reward and again for the
// close.
void Bridge::OnAdsClose() {
    if (auto* sm = SoundManager::instance) sm->PlaySoundWhenAdsClose();
}

void Bridge::OpenRate() { openSetting("storePage"); }
void Bridge::OpenInstagram() { openSetting("instagramPage"); }
void Bridge::Facebook() { openSetting("facebookPage"); }
void Bridge::Youtube() { openSetting("youtubePage"); }
void Bridge::Twitter() { openSetting("twitterPage"); }
void Bridge::MoreGame() { openSetting("privacyPolicyPage"); }

}  // namespace game
