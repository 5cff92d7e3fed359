#pragma once
// One finger on the screen as the game sees it during a frame.
#include "engine/core/Math.hpp"

namespace fr {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;    // small and reused: the lowest id free when the finger went down
    Vec2 position;       // logical screen pixels, origin top-left, y down
    Vec2 deltaPosition;  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;

    bool ended() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

}  // namespace fr
