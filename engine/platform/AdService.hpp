#pragma once
// The ad mediation service: interstitials, rewarded videos and a banner.
// Events may be delivered on any thread; listeners must hand work to the
// main thread themselves. The listener sets are swapped under a lock and an
// event calls a copy taken under it, so registering or clearing them on the
// main thread never races an event delivered on a service thread. The desktop build supplies a local stand-in
// (LocalAdService) chosen with --ads local|off|fail|nofill.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace fr::ads {

struct AdError {
    int code = 0;
    std::string message;
};

// Listeners of every event the service reports; any may be empty.
struct RewardedListeners {
    std::function<void()> opened, clicked, closed, started, ended;
    std::function<void(bool available)> availabilityChanged;
    std::function<void(const std::string& placement)> rewarded;
    std::function<void(const AdError&)> showFailed;
};
struct InterstitialListeners {
    std::function<void()> ready, showSucceeded, clicked, opened, closed;
    std::function<void(const AdError&)> loadFailed, showFailed;
};

class AdService {
public:
    virtual ~AdService() = default;

    void setRewardedListeners(RewardedListeners l) {
        std::lock_guard lock(listenersMutex_);
        rewarded_ = std::move(l);
    }
    void setInterstitialListeners(InterstitialListeners l) {
        std::lock_guard lock(listenersMutex_);
        interstitial_ = std::move(l);
    }

    virtual void loadInterstitial() = 0;
    virtual bool isInterstitialReady() const = 0;
    virtual void showInterstitial() = 0;
    virtual void showRewardedVideo() = 0;
    // A banner of adaptive size at the bottom of the screen, hidden until displayed.
    virtual void loadBanner() = 0;
    virtual void displayBanner() = 0;
    virtual void hideBanner() = 0;
    virtual bool bannerShown() const = 0;
    // A full-screen ad covers the game right now.
    virtual bool fullScreenShowing() const { return false; }
    virtual void onApplicationPause(bool paused) {}

protected:
    // The listeners as they are now; events call these copies.
    RewardedListeners rewarded() const {
        std::lock_guard lock(listenersMutex_);
        return rewarded_;
    }
    InterstitialListeners interstitial() const {
        std::lock_guard lock(listenersMutex_);
        return interstitial_;
    }

private:
    mutable std::mutex listenersMutex_;
    RewardedListeners rewarded_;
    InterstitialListeners interstitial_;
};

// The service of this run, made on first use from --ads (local by default).
AdService& service();
// Replaces the service (tests); nullptr goes back to the command line's choice.
void setService(std::unique_ptr<AdService> s);

}  // namespace fr::ads
