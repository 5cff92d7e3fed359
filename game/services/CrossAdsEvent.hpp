#pragma once
// A cross-promotion slot owned by a screen: shows the promotion video in
// its `container` (half a second later) and hides it. With `showOnEnable`
// the slot shows the video whenever it becomes active and hides it when it
// goes inactive while the view is still in it.
#include "engine/core/Component.hpp"

namespace game {

class CrossAdsEvent : public fr::Component {
public:
    static constexpr float kDelayShow = 0.5f;
    fr::Transform* container = nullptr;
    bool showOnEnable = false;

    void ShowCrossAds();
    void HideCrossAds();
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
