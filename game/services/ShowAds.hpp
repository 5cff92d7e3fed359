#pragma once
// The adapter to the ad mediation service: interstitials paced by game
// time, rewarded videos whose reward runs through the main-thread queue,
// the banner, the pause state, and the social SDK's start. Service events
// may come from any thread: they only fill the queue, and everything they
// cause runs when the queue is drained on the main thread.
#include <atomic>
#include <memory>

#include "engine/core/Component.hpp"
#include "game/services/Bridge.hpp"
#include "game/services/MainThreadQueue.hpp"
#include "game/services/ServiceObject.hpp"

namespace game {

class ShowAds : public fr::Component, public ServiceComponent {
public:
    // The published instance, else the first one in the scene.
    static ShowAds* Instance();
    // Instance(), or a new one on an object of its own when the scene has none.
    static ShowAds* Ensure();

    // Game time of the last ad event that restarts interstitial pacing.
    std::atomic<float> timecallshowinter{0};
    std::shared_ptr<MainThreadQueue> ExecuteOnMainThread = MainThreadQueue::make();
    std::shared_ptr<SuccessEvent> onSuccessEvent;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // A world torn down without callbacks (tests) must not leave a stale instance.
    ~ShowAds() override {
        if (published_ == this) published_ = nullptr;
    }
    void OnApplicationPause(bool paused) override;

    void ShowInterstitial();
    void ShowAd(std::shared_ptr<SuccessEvent> successEvent);
    void showBanner();
    void hideBanner();
    void settimeshowad(float time) { timecallshowinter = time; }

private:
    static inline ShowAds* published_ = nullptr;
    void registerEvents();
};

}  // namespace game
