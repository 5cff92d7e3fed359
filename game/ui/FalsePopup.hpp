#pragma once
// The short screen after a failed attempt; it restarts the level by itself.
#include "engine/core/Component.hpp"

namespace game {

class FalsePopup : public fr::Component {
public:
    void OnOpen();
    // Restarts the current level: reloads the scene with the retry flag set.
    void OnClose();
};

}  // namespace game
