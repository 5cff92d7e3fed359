#pragma once
// The root of a UI tree. A screen-space canvas sits in front of its camera
// (the main camera unless `worldCamera` is set) and is sized to fill that
// camera's view: its rectangle is the screen in canvas units (see
// CanvasScaler) and its scale maps canvas units to world units (0.01 at the
// reference 720 x 1280, so 1 world unit = 100 canvas units). A world-space
// canvas is left where its transform puts it. Nested canvases are laid out
// by their parents.
#include <vector>

#include "engine/core/Component.hpp"

namespace fr {

class Camera;

class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
    RenderMode renderMode = RenderMode::ScreenSpaceCamera;
    Camera* worldCamera = nullptr;
    float planeDistance = 10;

    Camera* camera() const;
    // Canvas pixels per canvas unit (the scaler's factor; 1 without one).
    float scaleFactor() const;
    // Fits the canvas to its camera now (done every frame before input and drawing).
    void Layout();
    static void LayoutAll();
    static const std::vector<Canvas*>& all();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~Canvas() override;
};

}  // namespace fr
