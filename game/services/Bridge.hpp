#pragma once
// The facade between the game and the platform's services: rewarded videos
// for hint and skip, paced interstitials at named places, the banner, the
// cross-promotion slot, the store and maker pages, and level events.
// One per run; it survives scene loads and a copy in a reloaded scene
// destroys itself. Rewards arrive through its main-thread queue.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "game/services/InterstitialPosition.hpp"
#include "game/services/MainThreadQueue.hpp"
#include "game/services/ServiceObject.hpp"

namespace fr {
class Transform;
}

namespace game {

// The listeners of one rewarded video; invoked when its reward is reported.
struct SuccessEvent {
    std::vector<std::function<void()>> listeners;
    void Invoke() const {
        for (auto& l : listeners)
            if (l) l();
    }
};

class Bridge : public fr::Component, public ServiceComponent {
public:
    // The published instance, or the first Bridge in the scene (then published).
    static Bridge* instance();

    std::shared_ptr<MainThreadQueue> ExecuteOnMainThread = MainThreadQueue::make();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // A world torn down without callbacks (tests) must not leave a stale instance.
    ~Bridge() override {
        if (published_ == this) published_ = nullptr;
    }

    void ShowReward(std::function<void()> action);
    void ShowInterstitial();
    void ShowInterstitial(InterstitialPosition position);
    void ShowBanner();
    void HideBanner();
    void SendEventLoadLevel(int lv);
    void SendEventCompleteLevel(int lv);
    void SendEventWatchHintLevel(int lv);
    void ShowCrossAds(fr::Transform* container, float delayShow);
    void HideCrossAds();
    bool isAvailableVideoAds() const { return true; }
    void ReloadVideo() {}
    void OnAdsOpen();
    void OnAdsClose();
    void OpenRate();
    void OpenInstagram();
    void Facebook();
    void Youtube();
    void Twitter();
    void MoreGame();

    // "Complete " + 7 -> "Complete 07".
    static std::string levelEvent(const std::string& prefix, int lv);
    // The slot scale for a canvas scaler's reference resolution (rx, ry).
    static float slotScale(float rx, float ry);

    // For callers that may run without a bridge in the scene.
    static void Interstitial(InterstitialPosition position) {
        if (auto* b = instance()) b->ShowInterstitial(position);
    }

private:
    static inline Bridge* published_ = nullptr;
    fr::Transform* container_ = nullptr;
};

}  // namespace game
