#pragma once
// The screen state and the screens of the gameplay scene.
#include "engine/core/Component.hpp"

namespace game {

class GamePlay;
class WinPopup;
class FalsePopup;

class UIController : public fr::Component {
public:
    enum class State { None = 0, Play = 1 };
    static inline UIController* instance = nullptr;

    State currentState = State::None;
    fr::GameObject* hintObj = nullptr;  // hint prompt shown during play
    GamePlay* gamePlay = nullptr;
    WinPopup* winPopup = nullptr;
    FalsePopup* falsePopup = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void SetState(State s) { currentState = s; }
};

}  // namespace game
