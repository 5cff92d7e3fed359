#pragma once
// The desktop stand-in for the ad mediation service.
//   local:  house cards — an interstitial card with a close button (it also
//           closes itself after a few seconds), a rewarded card that counts
//           down 5 s and pays only when it runs out (closing it early pays
//           nothing), and a house banner strip at the bottom;
//   off:    no ad ever shows; a rewarded request pays at once;
//   fail:   every load and show fails with a network error;
//   nofill: every load and show fails with "no fill".
// Ready, rewarded and closed events come from a worker thread (the caller
// waits for it, so runs stay repeatable), as a real service's would.
#include <atomic>

#include "engine/core/Object.hpp"
#include "engine/platform/AdService.hpp"

namespace fr {
class GameObject;
}

namespace fr::ads {

enum class Mode { Local, Off, Fail, NoFill };
// "local", "off", "fail", "nofill"; false for anything else.
bool parseMode(const std::string& text, Mode& out);

class LocalAdService : public AdService {
public:
    static constexpr float kRewardedSeconds = 5.0f;
    static constexpr float kInterstitialSeconds = 4.0f;  // the card closes itself after this
    static constexpr float kBannerHeight = 110.0f;       // reference pixels

    explicit LocalAdService(Mode mode) : mode_(mode) {}
    ~LocalAdService() override;
    Mode mode() const { return mode_; }

    void loadInterstitial() override;
    bool isInterstitialReady() const override { return ready_.load(); }
    void showInterstitial() override;
    void showRewardedVideo() override;
    void loadBanner() override;
    void displayBanner() override;
    void hideBanner() override;
    bool bannerShown() const override;
    bool fullScreenShowing() const override { return card() != nullptr; }

    // The card on screen, if any (tests press its buttons).
    GameObject* card() const;
    GameObject* banner() const;
    // Closes the card on screen as its close button does.
    void closeCard();

    // Card callbacks (main thread).
    void cardFinished(bool rewarded);
    void cardClosed(bool interstitial);

private:
    GameObject* makeCard(bool rewarded);
    Mode mode_;
    std::atomic<bool> ready_{false};
    Ref<GameObject> card_;
    Ref<GameObject> banner_;
};

}  // namespace fr::ads
