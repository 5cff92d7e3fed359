#pragma once
// A waiting screen for a rewarded video that is not ready yet: it checks
// once a second and, from the fifth check on, shows the no-video message.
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

private:
    fr::Routine checkEverySecond();
    void check();
    fr::RoutineHandle checking_ = 0;
};

}  // namespace game
