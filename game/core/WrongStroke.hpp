#pragma once
// What a lost stroke leaves for a moment, so that a player with the sound
// off sees it too: a copy of the stroke turns red, shakes from side to side
// and fades out, then goes away. The pen itself is cleared at once.
#include "engine/core/Component.hpp"

namespace fr {
class LineRenderer;
}

namespace game {

class WrongStroke : public fr::Component {
public:
    static constexpr float kShake = 0.3f;       // seconds of shaking
    static constexpr float kFade = 0.35f;       // then seconds of fading
    static constexpr float kAmplitude = 0.08f;  // world units
    static constexpr int kShakes = 3;

    // Copies the pen's stroke into a new object beside it (null when the pen has no points).
    static WrongStroke* Show(fr::LineRenderer* pen);

    void Update() override;

private:
    fr::LineRenderer* line_ = nullptr;
    fr::Vec3 rest_;
    float alpha_ = 1;
    float time_ = 0;
};

}  // namespace game
