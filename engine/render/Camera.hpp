#pragma once
// Orthographic camera. `orthographicSize` is half the view height in world
// units; the main camera shows 12.8 world units (1280 canvas units) of height.
// Screen coordinates are pixels, origin top-left, y down.
#include <vector>

#include "engine/core/Component.hpp"

namespace fr {

class Camera : public Component {
public:
    static Camera* main();  // the enabled camera tagged "MainCamera", else the first
    // Every enabled camera, in the order they were enabled.
    static const std::vector<Camera*>& all();
    ~Camera() override;
    float orthographicSize = 6.4f;
    Color backgroundColor{0.96f, 0.93f, 0.86f, 1};
    int depth = 0;  // cameras draw in increasing depth
    bool clearBackground = true;
    int cullingMask = -1;  // layers drawn (bit per layer)
    // Draws into an off-screen target instead of the screen (the renderer owns it).
    bool offscreen = false;
    int targetWidth = 0, targetHeight = 0;

    // View size in pixels: the screen, or the off-screen target.
    int pixelWidth() const;
    int pixelHeight() const;
    float worldPerPixel() const { return orthographicSize * 2 / float(pixelHeight()); }

    float aspect() const { return float(pixelWidth()) / float(pixelHeight()); }
    // Draws this camera now (into its off-screen target, or onto the screen).
    void Render();

    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace fr
