#pragma once
// A draggable end point that solves the level when dropped on its target.
#include "engine/core/Component.hpp"

namespace game {

class ParentLine : public fr::Component {
public:
    fr::Transform* Pos = nullptr;
    float dist = 0;
    bool isLine = false;
    fr::Vec2 offSet{};
    fr::Vec3 v{};

    static constexpr float kSnapDistance = 0.35f;
    void Update() override;
};

}  // namespace game
