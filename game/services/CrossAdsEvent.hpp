#pragma once
// A cross-promotion slot owned by a screen: shows the promotion video in
// its `container` (half a second later) and hides it.
#include "engine/core/Component.hpp"

namespace game {

class CrossAdsEvent : public fr::Component {
public:
    static constexpr float kDelayShow = 0.5f;
    fr::Transform* container = nullptr;

    void ShowCrossAds();
    void HideCrossAds();
};

}  // namespace game
