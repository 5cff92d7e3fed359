#pragma once
// When to ask for a rating: after the wins of levels 5, 15 and 50, each at
// most once and in increasing order, and never again once the player chose
// to rate.
#include "engine/core/Component.hpp"

namespace game {

class RatePopup;

class RateController : public fr::Component {
public:
    static inline RateController* instance = nullptr;
    static constexpr const char* HasRateKey = "HasRateKey";
    static constexpr const char* RateLevelKey = "RateLevelKey";

    RatePopup* ratePopup = nullptr;

    static bool HasRate();
    static void SetHasRate(bool rated);
    static int RateLevel();
    static void SetRateLevel(int level);

    void Awake() override;
    void OnDestroy() override;

    void CheckRateStatus();
    void ShowRatePopup();

private:
    static inline fr::Ref<RateController> published_;
};

}  // namespace game
