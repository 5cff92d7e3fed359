/*
 * Turns game requests and ad service events into actions on one main-thread queue, which Update
 * drains. Awake publishes the instance and starts the pacing clock; Start then registers the
 * listeners and loads the first ads. Rewards and closed interstitials restart that clock, which
 * ShowInterstitial checks before showing anything. Sound changes and reward listeners go back
 * through the Bridge.
 */
#include "game/services/ShowAds.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"
#include "engine/platform/AdService.hpp"
#include "engine/platform/SocialSdk.hpp"
#include "game/services/GlobalVariable.hpp"

namespace game {

FR_REGISTER(ShowAds) {
    t.handler("ShowInterstitial", &ShowAds::ShowInterstitial)
        .handler("showBanner", &ShowAds::showBanner)
        .handler("hideBanner", &ShowAds::hideBanner);
}

namespace {
float now() { return float(fr::Time::time()); }
void toBridge(void (Bridge::*fn)()) {
    if (auto* b = Bridge::instance()) (b->*fn)();
}
}  // namespace

ShowAds* ShowAds::Instance() {
    if (published_) return published_;
    for (auto& root : fr::World::get().roots())
        if (auto* a = root->GetComponentInChildren<ShowAds>(true); a && !a->destroying()) return published_ = a;
    return nullptr;
}

ShowAds* ShowAds::Ensure() {
    if (auto* a = Instance()) return a;
    fr::log::info("ShowAds: none in the scene; one is made");
    return fr::GameObject::Create("ShowAds")->AddComponent<ShowAds>();
}

void ShowAds::Awake() {
    if (published_ && published_ != this) {
        serviceobject::DestroyDuplicate(this);
        return;
    }
    published_ = this;
    serviceobject::Persist(this, "ShowAds");
    // Pacing starts here: with Awake at 2 s and an interval of 15 s, interstitial requests before
    // 17 s are dropped.
    timecallshowinter = now();
    GlobalVariable::LoadIdentifiers();
    auto& social = fr::social::sdk();
    if (social.isInitialized()) social.activateApp();
    else social.init([] {}, [](bool shown) { fr::log::info("Social SDK: game ", shown ? "shown" : "hidden"); });
}

void ShowAds::Start() {
    // A duplicate may still get here; registering would replace the live instance's listeners.
    if (published_ != this) return;
    registerEvents();
    auto& ads = fr::ads::service();
    ads.loadInterstitial();
    ads.loadBanner();
}

void ShowAds::registerEvents() {
    // Listeners may run on the service's threads: they only queue.
    std::weak_ptr<MainThreadQueue> weak = ExecuteOnMainThread;
    auto post = [weak](std::function<void()> f) {
        // The generic parameter list swallows whatever arguments an event carries, so one wrapper
        // fits listeners of different signatures.
        return [weak, f = std::move(f)](auto&&...) {
            if (auto q = weak.lock()) q->Enqueue(f);
        };
    };
    fr::ads::RewardedListeners r;
    r.opened = post([] { toBridge(&Bridge::OnAdsOpen); });
    r.closed = post([] { toBridge(&Bridge::OnAdsClose); });
    r.rewarded = post([this] {
        timecallshowinter = now();
        // These listeners only queue on the Bridge, so the game's reward action runs in the
        // Bridge's own drain.
        if (onSuccessEvent) onSuccessEvent->Invoke();
        toBridge(&Bridge::OnAdsClose);
    });
    fr::ads::InterstitialListeners i;
    i.opened = post([] { toBridge(&Bridge::OnAdsOpen); });
    i.closed = post([this] {
        timecallshowinter = now();
        // The shown interstitial is used up, so the next one is loaded at once.
        fr::ads::service().loadInterstitial();
        toBridge(&Bridge::OnAdsClose);
    });
    // Load and show failures, clicks, starts, ends and availability changes need nothing.
    auto& ads = fr::ads::service();
    ads.setRewardedListeners(std::move(r));
    ads.setInterstitialListeners(std::move(i));
}

void ShowAds::Update() { ExecuteOnMainThread->Drain(); }

void ShowAds::OnDestroy() {
    // Only the published instance owns the service's listeners; a duplicate must not clear them.
    if (published_ != this) return;
    published_ = nullptr;
    auto& ads = fr::ads::service();
    ads.setRewardedListeners({});
    ads.setInterstitialListeners({});
}

void ShowAds::OnApplicationPause(bool paused) { fr::ads::service().onApplicationPause(paused); }

void ShowAds::ShowInterstitial() {
    ExecuteOnMainThread->Enqueue([this] {
        float last = timecallshowinter;
        // With a last event at 40 s and an interval of 15 s, a request at 50 s is dropped and one
        // at 55 s passes. A negative time, set through settimeshowad, skips the wait.
        if (last >= 0 && now() - last < GlobalVariable::timerad) return;
        auto& ads = fr::ads::service();
        // When nothing is ready, the request only starts a load; showing needs a later request.
        if (ads.isInterstitialReady()) ads.showInterstitial();
        else ads.loadInterstitial();
    });
}

void ShowAds::ShowAd(std::shared_ptr<SuccessEvent> successEvent) {
    ExecuteOnMainThread->Enqueue([this, successEvent = std::move(successEvent)] {
        timecallshowinter = now();
        // Stored before the video is shown, so the reward reaches this request's listeners.
        onSuccessEvent = successEvent;
        fr::ads::service().showRewardedVideo();
    });
}

void ShowAds::showBanner() { fr::ads::service().displayBanner(); }
void ShowAds::hideBanner() { fr::ads::service().hideBanner(); }

}  // namespace game
