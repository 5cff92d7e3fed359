#pragma once
// Hint markers inside a level: points a stroke must pass (LevelHint), points
// an erasing stroke must not touch (SumLevelHint), visible dots of the hint
// path (HintDot) and the two moving pointers.
#include "engine/core/Component.hpp"

namespace game {

class LevelHint : public fr::Component {
public:
    bool pass = false;
    void UpdateWhenCollision() {
        if (!pass) pass = true;
    }
    void ResetPass() { pass = false; }
};

class SumLevelHint : public fr::Component {
public:
    bool pass = false;
    void UpdateWhenCollision() {
        if (!pass) pass = true;
    }
    void ResetPassSum() { pass = false; }
};

class HintDot : public fr::Component {
public:
    bool pass = false;
    // Marks the dot passed and pulses it once.
    void UpdateWhenCollision();
    void ResetPass() { pass = false; }
    void UseHint() { gameObject()->SetActive(true); }
    void HideHint() { gameObject()->SetActive(false); }
};

// Moves endlessly from where it stands to Pos, jumping back each run.
class HintMove : public fr::Component {
public:
    fr::Transform* Pos = nullptr;
    float t = 1;
    void Start() override;
};

// Moves back and forth to Pos; hides itself once the level is won.
class HintMoveErase : public fr::Component {
public:
    fr::Transform* Pos = nullptr;
    float t = 1;
    void Start() override;
    void Update() override;
};

}  // namespace game
