#pragma once
// Values shared by the ad code: the interstitial pacing interval, which the
// remote value "adduration" replaces, and the ad-unit identifiers of the
// deployment settings (no operation reads them; the mediation integration
// takes its own).
#include <string>

namespace game {

struct GlobalVariable {
    static constexpr float kDefaultTimerad = 15;
    // Minimum seconds between an ad event and the next interstitial. Main thread only.
    static inline float timerad = kDefaultTimerad;
    static inline std::string interadmob, rewardedvideo, banneradmob;
    // Fills the identifiers from the deployment settings.
    static void LoadIdentifiers();
};

}  // namespace game
