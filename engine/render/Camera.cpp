/*
 * Registers the camera's fields, keeps enabled cameras in an EnabledList, and converts between
 * screen pixels and world units. Both conversions build on worldPerPixel() and the pixel size, so
 * they follow the off-screen target or the screen; they read only the transform's position, so
 * rotation has no effect.
 */
#include "engine/render/Camera.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/EnabledList.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"
#include "engine/render/Screen.hpp"

namespace fr {

FR_REGISTER(Camera) {
    t.field("orthographicSize", &Camera::orthographicSize)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("depth", &Camera::depth)
        .field("clearBackground", &Camera::clearBackground)
        .field("cullingMask", &Camera::cullingMask)
        .field("offscreen", &Camera::offscreen)
        .field("targetWidth", &Camera::targetWidth)
        .field("targetHeight", &Camera::targetHeight);
}

// Two passes, so a tagged camera wins even when an untagged one was enabled earlier. Off-screen
// cameras never qualify, and the result is null when no others are enabled.
Camera* Camera::main() {
    for (auto* c : all())
        if (!c->offscreen && c->gameObject()->CompareTag("MainCamera")) return c;
    for (auto* c : all())
        if (!c->offscreen) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::all() { return EnabledList<Camera>::all(); }

void Camera::OnEnable() { EnabledList<Camera>::add(this); }
void Camera::OnDisable() { EnabledList<Camera>::remove(this); }
// A world reset tears objects down without OnDisable: never keep a dangling camera.
Camera::~Camera() { OnDisable(); }

// Width and height fall back to the screen separately when their target size is not positive.
int Camera::pixelWidth() const { return offscreen && targetWidth > 0 ? targetWidth : Screen::width(); }
int Camera::pixelHeight() const { return offscreen && targetHeight > 0 ? targetHeight : Screen::height(); }

Vec3 Camera::ScreenToWorldPoint(Vec2 s) const {
    float k = worldPerPixel();
    Vec3 c = transform().position();
    // With size 6.4 and 1280 pixels of height, k is 0.01, so s.y = 0 lands 6.4 above the camera.
    return {c.x + (s.x - float(pixelWidth()) / 2) * k, c.y + (float(pixelHeight()) / 2 - s.y) * k, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 w) const {
    float k = worldPerPixel();
    Vec3 c = transform().position();
    return {(w.x - c.x) / k + float(pixelWidth()) / 2, float(pixelHeight()) / 2 - (w.y - c.y) / k};
}

}  // namespace fr
