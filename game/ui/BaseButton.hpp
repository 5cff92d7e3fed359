#pragma once
// The press feedback every button of the game shares: a click sound and a
// quick grow-and-shrink (0.05 s each way), after which the button's real
// action runs. Presses during the animation are lost.
#include "engine/core/Component.hpp"
#include "game/ui/ActionList.hpp"

namespace game {

class BaseButton : public fr::Component {
public:
    ActionList completedAnimCallback;  // the button's real action
    float percentScale = 110;          // peak size, percent of the size before the press
    bool isAnimRun = false;
    bool isSound = true;

    // Bound to the button's click on the scene object.
    void ButtonClick();
    void OnDisable() override;

private:
    fr::Vec3 restScale_{1, 1, 1};
};

}  // namespace game
