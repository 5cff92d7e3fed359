#pragma once
// Asks the player to rate the game; its close button shows after 3 s.
#include "engine/core/Component.hpp"

namespace game {

class RatePopup : public fr::Component {
public:
    fr::Transform* container = nullptr;  // the panel; scale 0 while closed
    fr::Transform* btnX = nullptr;       // the close button; scale 0 until revealed

    bool isOpen() const { return gameObject()->activeSelf(); }

    void OnOpen();
    void Show() { OnOpen(); }
    void OnClose();
    void OnRateButtonClick();
};

}  // namespace game
