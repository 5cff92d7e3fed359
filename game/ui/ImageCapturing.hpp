#pragma once
// Renders the snapshot of the solved level (the capture canvas and the
// level's solved copy, seen by the capture camera), writes it as
// "shared img.png" in the cache directory and opens the share sheet with it;
// a toast tells the player where the file is.
#include <string>

#include "engine/core/Component.hpp"

namespace fr {
class Camera;
}

namespace game {

class ImageCapturing : public fr::Component {
public:
    static constexpr const char* FileName = "shared img.png";
    static constexpr const char* Subject = "Get for free now!";
    static constexpr const char* Message = "Da vinci would be proud of you!";
    static constexpr const char* Title = "Fennrig";

    fr::Camera* captureCamera = nullptr;

    void Awake() override;
    // x, y, width, height in screen pixels; below 64 either way it is ignored.
    // `frozen` is an object kept inactive so that nothing of it runs (the
    // level's snapshot copy): it is switched on for the render alone, within
    // the same end of frame, so no frame, step or routine of it ever runs.
    void TakeLevelScreenshot(fr::Rect rect, fr::GameObject* frozen = nullptr);
    static std::string SnapshotPath();
    // The path as the player is told it: the home folder as "~".
    static std::string ShortPath(const std::string& path);

    int shares = 0;  // share sheets opened, for tests

private:
    fr::Routine capture(fr::Rect rect, fr::Ref<fr::GameObject> frozen);
};

}  // namespace game
