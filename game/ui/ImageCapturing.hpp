#pragma once
// Renders the snapshot of the solved level and hands it to the share sheet.
#include "engine/core/Component.hpp"

namespace game {

class ImageCapturing : public fr::Component {
public:
    // x, y, width, height in screen pixels.
    void TakeLevelScreenshot(fr::Rect rect);
};

}  // namespace game
