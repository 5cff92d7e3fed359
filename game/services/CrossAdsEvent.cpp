/*
 * Forwards a screen's show and hide requests to the Bridge and does nothing when there is none.
 */
#include "game/services/CrossAdsEvent.hpp"

#include "engine/data/Registry.hpp"
#include "game/services/Bridge.hpp"

namespace game {

FR_REGISTER(CrossAdsEvent) {
    t.field("container", &CrossAdsEvent::container)
        .handler("ShowCrossAds", &CrossAdsEvent::ShowCrossAds)
        .handler("HideCrossAds", &CrossAdsEvent::HideCrossAds);
}

void CrossAdsEvent::ShowCrossAds() {
    // Without an assigned container, the component's own transform serves as the slot.
    if (auto* b = Bridge::instance()) b->ShowCrossAds(container ? container : &transform(), kDelayShow);
}

void CrossAdsEvent::HideCrossAds() {
    if (auto* b = Bridge::instance()) b->HideCrossAds();
}

}  // namespace game
