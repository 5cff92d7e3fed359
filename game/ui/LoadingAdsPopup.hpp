#pragma once
// A waiting screen for a rewarded video that is not ready yet: it checks
// once a second and, from the fifth check on, shows the no-video message.
// The checks keep counting after the popup closed on an available video, so
// the hidden popup is left in its no-video state by the fifth one.
#include <functional>

#include "engine/core/Component.hpp"

namespace game {

class LoadingAdsPopup : public fr::Component {
public:
    fr::GameObject* Loadding = nullptr;
    fr::GameObject* Novideo = nullptr;
    int countCheck = 0;
    bool isOpen = false;

    void OnOpen();
    void OnClose();
    void OnNovideoAvailible();

    // Replaces the bridge's answer to "is a rewarded video ready" (tests).
    static inline std::function<bool()> availability;

private:
    fr::Routine checkEverySecond(fr::Ref<LoadingAdsPopup> self);
    void check();
    fr::Ref<fr::Component> checkOwner_;
    fr::RoutineHandle checking_ = 0;
};

}  // namespace game
