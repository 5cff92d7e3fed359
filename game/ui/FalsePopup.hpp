#pragma once
// The short screen after a failed attempt: the failure character plays its
// entry and then idles over a fading-in panel, and 1.25 s later the popup
// closes itself and restarts the level through a scene reload under the
// full-screen fade. The closing half alone also restarts a lost level.
#include "engine/core/Component.hpp"
#include "engine/data/FieldCodec.hpp"

namespace fr {
class CanvasGroup;
class SkeletonAnimation;
}  // namespace fr

namespace game {

class FalsePopup : public fr::Component {
public:
    fr::CanvasGroup* container = nullptr;
    fr::SkeletonAnimation* failSkeleton = nullptr;
    fr::AssetPath failSkeletonData;  // holds "in" and "idle"

    bool isOpen() const { return open_; }

    void OnOpen();
    // Restarts the current level under the fade.
    void OnClose();
    void ReloadLevel();

private:
    void setSkeleton(bool on);
    bool open_ = false;
    bool completionHooked_ = false;
};

}  // namespace game
