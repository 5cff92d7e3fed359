#pragma once
// The facade between the game and the platform's services: ads, level
// events, links. This is the local stand-in: interstitials are logged,
// rewards are granted on the next frame.
#include <functional>
#include <string>

#include "engine/core/Component.hpp"
#include "game/services/InterstitialPosition.hpp"

namespace game {

class Bridge : public fr::Component {
public:
    // The published instance, or the first Bridge in the scene.
    static Bridge* instance();

    void Awake() override;
    void OnDestroy() override;

    void ShowReward(std::function<void()> action);
    void ShowInterstitial();
    void ShowInterstitial(InterstitialPosition position);
    void SendEventLoadLevel(int lv);
    void SendEventCompleteLevel(int lv);
    void SendEventWatchHintLevel(int lv);

    // "Complete " + 7 -> "Complete 07".
    static std::string levelEvent(const std::string& prefix, int lv);

    // Convenience for callers that may run without a bridge in the scene.
    static void Interstitial(InterstitialPosition position) { if (auto* b = instance()) b->ShowInterstitial(position); }

private:
    static inline Bridge* published_ = nullptr;
};

}  // namespace game
