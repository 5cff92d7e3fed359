#include "game/ui/ImageCapturing.hpp"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.hpp"
#include "engine/data/Registry.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Pixels.hpp"
#include "engine/render/Screen.hpp"
#include "engine/platform/ShareSheet.hpp"
#include "game/ui/Toast.hpp"

namespace game {

FR_REGISTER(ImageCapturing) { t.field("captureCamera", &ImageCapturing::captureCamera); }

// The capture target matches the screen, so screen rectangles read straight from it.
void ImageCapturing::Awake() {
    if (!captureCamera) return;
    captureCamera->offscreen = true;
    captureCamera->targetWidth = fr::Screen::width();
    captureCamera->targetHeight = fr::Screen::height();
    // It draws only when a snapshot is taken, not every frame.
    captureCamera->setEnabled(false);
}

std::string ImageCapturing::SnapshotPath() { return (std::filesystem::path(fr::paths::cacheDir()) / FileName).string(); }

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
    // The window may have changed size since the start: the target follows the screen.
    captureCamera->targetWidth = fr::Screen::width();
    captureCamera->targetHeight = fr::Screen::height();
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
    // Whether or not the desktop could show it, the player learns where it is.
    Toast::Show("Snapshot saved\n" + ShortPath(path));
}

std::string ImageCapturing::ShortPath(const std::string& path) {
    const char* home = std::getenv("HOME");
    std::string h = home ? home : "";
    while (h.size() > 1 && h.back() == '/') h.pop_back();
    if (h.size() > 1 && path.size() > h.size() && path.compare(0, h.size(), h) == 0 && path[h.size()] == '/')
        return "~" + path.substr(h.size());
    return path;
}

}  // namespace game
