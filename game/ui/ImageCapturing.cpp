#include "game/ui/ImageCapturing.hpp"

#include <cmath>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/data/Registry.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Pixels.hpp"
#include "engine/render/Screen.hpp"
#include "engine/platform/ShareSheet.hpp"

namespace game {

FR_REGISTER(ImageCapturing) {
    t.field("captureCamera", &ImageCapturing::captureCamera);
}

// The capture target matches the screen, so screen rectangles read straight from it.
void ImageCapturing::Awake() {
    if (!captureCamera) return;
    captureCamera->offscreen = true;
    captureCamera->targetWidth = fr::Screen::width();
    captureCamera->targetHeight = fr::Screen::height();
    // It draws only when a snapshot is taken, not every frame.
    captureCamera->setEnabled(false);
}

std::string ImageCapturing::SnapshotPath() {
    return (std::filesystem::path(fr::paths::cacheDir()) / FileName).string();
}

void ImageCapturing::TakeLevelScreenshot(fr::Rect rect, fr::GameObject* frozen) {
    if (!isActiveAndEnabled()) return;
    StartCoroutine(capture(rect, fr::Ref<fr::GameObject>(frozen)));
}

fr::Routine ImageCapturing::capture(fr::Rect rect, fr::Ref<fr::GameObject> frozen) {
    co_await fr::EndOfFrame{};
    if (rect.w < 64 || rect.h < 64) co_return;
    if (!captureCamera) {
        fr::log::err("snapshot: no capture camera is set");
        co_return;
    }
    const bool wake = frozen && !frozen->activeSelf();
    if (wake) frozen->SetActive(true);
    captureCamera->Render();
    if (wake && frozen) frozen->SetActive(false);
    fr::render::PixelRect area{int(std::floor(rect.x)), int(std::floor(rect.y)), int(std::floor(rect.w)),
                               int(std::floor(rect.h))};
    fr::render::Pixels pixels = fr::render::ReadPixels(captureCamera, area);
    if (pixels.empty()) {
        fr::log::err("snapshot: nothing could be read back from the capture camera");
        co_return;
    }
    // Snapshots are opaque RGB pictures.
    for (size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
    std::string path = SnapshotPath();
    if (!fr::render::WritePng(path, pixels)) co_return;  // WritePng logged the error line
    ++shares;
    fr::share::open({path, Subject, Message, Title});
}

}  // namespace game
