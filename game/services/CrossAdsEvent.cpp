#include "game/services/CrossAdsEvent.hpp"

#include "engine/data/Registry.hpp"
#include "game/services/Bridge.hpp"
#include "game/services/CrossAdsPrefab.hpp"
#include "game/services/Tamblocrossinstall.hpp"

namespace game {

FR_REGISTER(CrossAdsEvent) {
    t.field("container", &CrossAdsEvent::container)
        .field("showOnEnable", &CrossAdsEvent::showOnEnable)
        .handler("ShowCrossAds", &CrossAdsEvent::ShowCrossAds)
        .handler("HideCrossAds", &CrossAdsEvent::HideCrossAds);
}

void CrossAdsEvent::ShowCrossAds() {
    if (auto* b = Bridge::instance()) b->ShowCrossAds(container ? container : &transform(), kDelayShow);
}

void CrossAdsEvent::OnEnable() {
    if (showOnEnable) ShowCrossAds();
}

void CrossAdsEvent::OnDisable() {
    if (!showOnEnable) return;
    auto* cross = Tamblocrossinstall::instance;
    fr::Transform* slot = container ? container : &transform();
    if (cross && cross->view && cross->view->transform().parent() == slot) HideCrossAds();
}

void CrossAdsEvent::HideCrossAds() {
    if (auto* b = Bridge::instance()) b->HideCrossAds();
}

}  // namespace game
