/*
 * Answers the game's ad requests without a network: it builds house cards and a banner strip out
 * of UI objects and fires the listener callbacks in the order set by the mode. A show call has
 * makeCard() build the card, HouseAdCard::Update() counts its time, and cardFinished() and
 * closeCard() turn the outcome into events. card_ is the one full-screen slot shared by both card
 * kinds, while ready_ guards only the interstitial. loadInterstitial() has to precede each
 * showInterstitial(), and loadBanner() has to precede displayBanner(); a rewarded card needs no
 * load.
 */
#include "engine/platform/LocalAdService.hpp"

#include <cmath>
#include <thread>

#include "engine/platform/Installed.hpp"
#include "engine/core/App.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

namespace fr::ads {

FR_OPTION("--ads", "MODE", "local | off | fail | nofill (the stand-in ad service)");

namespace {

// Also sent when a show is refused because a card is up or nothing is loaded, so only the message
// tells those cases apart.
constexpr int kNoFill = 509;
constexpr int kNetworkError = 520;

// Delivers an event from another thread, as a mediation service does; the
// caller waits so that the order of events and frames stays repeatable.
void fromWorker(const std::function<void()>& f) {
    // Calling an empty std::function would throw inside the new thread and end the program.
    if (!f) return;
    // The caller is blocked until f returns, so a listener must not wait for a lock or a step that
    // the calling thread still owes.
    std::thread(f).join();
}

// Calls a listener copy if it is set.
template <typename F, typename... A>
void call(const F& f, A&&... args) {
    if (f) f(std::forward<A>(args)...);
}

GameObject* uiObject(const std::string& name, Transform* parent, Vec2 size, Vec2 pos = {}) {
    GameObject* go = GameObject::Create(name, parent);
    RectData r;
    r.sizeDelta = size;
    go->transform().setRect(r);
    go->transform().setLocalPosition({pos.x, pos.y, 0});
    return go;
}

GameObject* fullScreen(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    RectData r;
    r.sizeDelta = {0, 0};
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    go->transform().setRect(r);
    return go;
}

Text* addText(GameObject* go, const std::string& s, float size, Color c, bool bold = true) {
    auto* t = go->AddComponent<Text>();
    t->text = s;
    t->fontSize = size;
    t->color = c;
    t->bold = bold;
    return t;
}

// The root outlives scene changes, so it stays until someone destroys it: closeCard() for a card,
// the service's destructor for whatever is left.
GameObject* overlayCanvas(const std::string& name) {
    GameObject* root = GameObject::Create(name);
    root->DontDestroyOnLoad();  // a scene reload must not cut an ad short
    RectData r;
    r.sizeDelta = {720, 1280};
    root->transform().setRect(r);
    root->AddComponent<Canvas>()->planeDistance = 1;
    root->AddComponent<CanvasScaler>();
    return root;
}

// Drives one house card: the countdown of a rewarded card and the self-close
// of an interstitial one, on unscaled time.
class HouseAdCard : public Component {
public:
    // Not owned. The service destroys its card in its own destructor, because the card points back
    // here.
    LocalAdService* service = nullptr;
    bool rewardedCard = false;
    Text* countdown = nullptr;
    float elapsed = 0;
    // Ends the countdown branch, so the reward goes out once per card; closeCard() reads it to log
    // an early close.
    bool paid = false;
    // On the same clock as elapsed; negative while no close is planned.
    float closeAt = -1;

    // With 3.2 s elapsed, 1.8 s are left and the text rounds up to "Reward in 2". At 5.0 s the
    // card pays, and at 5.6 s it closes, which leaves the thanks readable for a moment.
    void Update() override {
        elapsed += Time::unscaledDeltaTime();
        if (rewardedCard && !paid) {
            float left = LocalAdService::kRewardedSeconds - elapsed;
            if (left <= 0) {
                // Set before cardFinished() runs the listeners, so a listener that closes the card
                // at once finds it already paid.
                paid = true;
                if (countdown) countdown->text = "Reward earned!";
                closeAt = elapsed + 0.6f;
                service->cardFinished(true);
            } else if (countdown) {
                countdown->text = "Reward in " + std::to_string(int(std::ceil(left)));
            }
        } else if (!rewardedCard && elapsed >= LocalAdService::kInterstitialSeconds) {
            service->closeCard();
            // The card has just been handed to Destroy, so nothing more is done with it.
            return;
        }
        if (closeAt >= 0 && elapsed >= closeAt) service->closeCard();
    }
};

}  // namespace

// Matches exact lower-case words and leaves `out` untouched on failure; service() relies on that
// for its default.
bool parseMode(const std::string& text, Mode& out) {
    if (text == "local") out = Mode::Local;
    else if (text == "off") out = Mode::Off;
    else if (text == "fail") out = Mode::Fail;
    else if (text == "nofill") out = Mode::NoFill;
    else return false;
    return true;
}

// The mode is read once, when the service is made. A service installed earlier through
// setService() is used as it is, and after setService(nullptr) the next call makes a new one.
AdService& service() {
    if (!installed<AdService>()) {
        Mode mode = Mode::Local;
        parseMode(cli::args().get("--ads", "local"), mode);
        installed<AdService>() = std::make_unique<LocalAdService>(mode);
    }
    return *installed<AdService>();
}

// The previous service is destroyed here, so references obtained from service() before this call
// no longer hold.
void setService(std::unique_ptr<AdService> s) { installed<AdService>() = std::move(s); }

// Rejects a bad --ads before the game starts.
FR_SERVICE(
    "ads", 30,
    [] {
        Mode m;
        if (!cli::args().has("--ads") || parseMode(cli::args().get("--ads"), m)) return true;
        log::err("--ads needs local, off, fail or nofill, not \"", cli::args().get("--ads"), "\"");
        return false;
    },
    nullptr, true);

// Goes straight to Destroy instead of closeCard(), so no closed event fires during teardown.
LocalAdService::~LocalAdService() {
    if (GameObject* c = card_.get()) Destroy(c);
    if (GameObject* b = banner_.get()) Destroy(b);
}

void LocalAdService::loadInterstitial() {
    switch (mode_) {
        case Mode::Local:
            // Set before the event, so a listener that asks isInterstitialReady() from the worker
            // thread already gets true.
            ready_ = true;
            fromWorker(interstitial().ready);
            return;
        case Mode::Off:
            // Neither ready nor loadFailed is sent: a caller must not wait for an answer in this
            // mode.
            return;
        case Mode::Fail:
            fromWorker([this] { call(interstitial().loadFailed, AdError{kNetworkError, "network error"}); });
            return;
        case Mode::NoFill:
            fromWorker([this] { call(interstitial().loadFailed, AdError{kNoFill, "no fill"}); });
            return;
    }
}

void LocalAdService::showInterstitial() {
    // A refusal because a card is up leaves ready_ set, so the loaded interstitial can still be
    // shown later.
    if (mode_ != Mode::Local || !ready_ || card_) {
        call(interstitial().showFailed, AdError{kNoFill, card_ ? "an ad is already showing" : "no ad loaded"});
        return;
    }
    // One load pays for one show: load, show, close, show ends in "no ad loaded".
    ready_ = false;
    card_ = makeCard(false);
    log::info("ads: interstitial house card shown");
    call(interstitial().opened);
    call(interstitial().showSucceeded);
}

void LocalAdService::showRewardedVideo() {
    switch (mode_) {
        case Mode::Local:
            break;
        case Mode::Off:
            // The reward comes without a card, as opened, rewarded, closed; started and ended are
            // not sent.
            call(rewarded().opened);
            fromWorker([this] { call(rewarded().rewarded, "DefaultRewardedVideo"); });
            fromWorker(rewarded().closed);
            return;
        case Mode::Fail:
            fromWorker([this] { call(rewarded().showFailed, AdError{kNetworkError, "network error"}); });
            return;
        case Mode::NoFill:
            fromWorker([this] {
                call(rewarded().availabilityChanged, false);
                call(rewarded().showFailed, AdError{kNoFill, "no fill"});
            });
            return;
    }
    // An interstitial on screen blocks a rewarded card too, as both use card_.
    if (card_) {
        call(rewarded().showFailed, AdError{kNoFill, "an ad is already showing"});
        return;
    }
    card_ = makeCard(true);
    log::info("ads: rewarded house card shown");
    call(rewarded().opened);
    call(rewarded().started);
}

// A card watched to the end sends ended, then rewarded, and closed only when closeCard() runs; one
// closed early sends closed alone.
void LocalAdService::cardFinished(bool) {
    call(rewarded().ended);
    log::info("ads: reward earned");
    fromWorker([this] { call(rewarded().rewarded, "DefaultRewardedVideo"); });
}

// The close button, the timers and outside callers all meet here. A second call finds card_ empty
// and returns, so closed is sent once per card.
void LocalAdService::closeCard() {
    GameObject* c = card_.get();
    if (!c) return;
    auto* card = c->GetComponent<HouseAdCard>();
    bool interstitial = card && !card->rewardedCard;
    if (card && card->rewardedCard && !card->paid) log::info("ads: rewarded card closed early, no reward");
    // Emptied before the closed event, so a listener sees fullScreenShowing() as false. The card's
    // fields are read above, before Destroy.
    card_ = nullptr;
    Destroy(c);
    cardClosed(interstitial);
}

// The parameter hides the method of the same name, hence this->.
void LocalAdService::cardClosed(bool interstitial) { fromWorker(interstitial ? this->interstitial().closed : rewarded().closed); }

GameObject* LocalAdService::card() const { return card_.get(); }
GameObject* LocalAdService::banner() const { return banner_.get(); }

GameObject* LocalAdService::makeCard(bool rewarded) {
    GameObject* root = overlayCanvas(rewarded ? "LocalAd Rewarded" : "LocalAd Interstitial");
    auto* dim = fullScreen("Dim", &root->transform())->AddComponent<Image>();
    dim->color = {0.09f, 0.07f, 0.16f, 0.82f};  // takes every ray: the game behind is not playable
    GameObject* card = uiObject("Card", &root->transform(), {600, 900});
    card->AddComponent<Image>()->setSprite(rewarded ? "art/ads/house_rewarded.svg" : "art/ads/house_interstitial.svg");
    addText(uiObject("Title", &card->transform(), {520, 90}, {0, 330}),
            rewarded ? "Watch to earn your reward" : "More puzzles are waiting!", 40, {0.17f, 0.13f, 0.25f, 1});
    // Under the picture; the interstitial art has its play button there, so its line goes below the button.
    addText(uiObject("Sub", &card->transform(), {520, 80}, {0, rewarded ? -250.0f : -388.0f}),
            rewarded ? "A short break from our sponsor" : "New levels every week", 30, {0.17f, 0.13f, 0.25f, 1}, false);
    auto* comp = root->AddComponent<HouseAdCard>();
    comp->service = this;
    comp->rewardedCard = rewarded;
    // An interstitial card leaves countdown null. The starting text, "Reward in 5", is what
    // Update() keeps showing while more than 4 s are left.
    if (rewarded)
        comp->countdown = addText(uiObject("Countdown", &card->transform(), {520, 80}, {0, -340}),
                                  "Reward in " + std::to_string(int(kRewardedSeconds)), 36, {1, 1, 1, 1});
    GameObject* close = uiObject("Close", &card->transform(), {96, 96}, {262, 412});
    close->AddComponent<Image>()->setSprite("art/ads/close.svg");
    close->AddComponent<Button>()->onClick.push_back([this] { closeCard(); });
    return root;
}

// Builds the strip hidden, and once only. In the other modes banner_ stays empty, so displaying
// and hiding do nothing.
void LocalAdService::loadBanner() {
    if (mode_ != Mode::Local || banner_) return;
    GameObject* root = overlayCanvas("LocalAd Banner");
    GameObject* strip = GameObject::Create("Strip", &root->transform());
    RectData r;
    // Anchored along the whole bottom edge with a bottom pivot: the width follows the canvas, and
    // the height of 110 grows upwards from the edge.
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 0};
    r.pivot = {0.5f, 0};
    r.sizeDelta = {0, kBannerHeight};
    strip->transform().setRect(r);
    strip->AddComponent<Image>()->setSprite("art/ads/house_banner.svg");
    root->SetActive(false);
    banner_ = root;
}

void LocalAdService::displayBanner() {
    if (GameObject* b = banner_.get()) b->SetActive(true);
}

// Only switches the strip off; it stays loaded, so displayBanner() can bring it back without
// another loadBanner().
void LocalAdService::hideBanner() {
    if (GameObject* b = banner_.get()) b->SetActive(false);
}

bool LocalAdService::bannerShown() const {
    GameObject* b = banner_.get();
    return b && b->activeSelf();
}

}  // namespace fr::ads
