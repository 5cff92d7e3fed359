#pragma once
// A cable, string or hose drawn between two objects of a level: every frame
// it lays the line renderer of its own object from `from` to `to`, sagging
// by `sag` canvas units in the middle, so a line end dragged about (a
// ParentLine) stays tied to where it starts.
#include "engine/core/Component.hpp"

namespace game {

class LineBetween : public fr::Component {
public:
    fr::Transform* from = nullptr;
    fr::Transform* to = nullptr;
    float sag = 0;    // canvas units the middle hangs below the straight line
    int points = 12;  // along the line, ends included

    void LateUpdate() override;
};

}  // namespace game
