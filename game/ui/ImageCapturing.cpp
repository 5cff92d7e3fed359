#include "game/ui/ImageCapturing.hpp"

#include "engine/core/Log.hpp"
#include "engine/data/Registry.hpp"

namespace game {

FR_REGISTER(ImageCapturing) {}

void ImageCapturing::TakeLevelScreenshot(fr::Rect rect) {
    if (rect.w < 64 || rect.h < 64) return;
    fr::log::info("snapshot requested");
}

}  // namespace game
