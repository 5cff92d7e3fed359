/*
 * Copies the ad-unit identifiers from the deployment settings into shared statics; ShowAds calls
 * it on waking.
 */
#include "game/services/GlobalVariable.hpp"

#include "engine/platform/Deploy.hpp"

namespace game {

void GlobalVariable::LoadIdentifiers() {
    interadmob = fr::deploy::get("ads.interstitialUnit");
    rewardedvideo = fr::deploy::get("ads.rewardedUnit");
    banneradmob = fr::deploy::get("ads.bannerUnit");
}

}  // namespace game
