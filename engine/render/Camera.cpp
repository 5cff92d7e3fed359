#include "engine/render/Camera.hpp"

#include <algorithm>
#include <vector>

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

namespace {
std::vector<Camera*> g_cameras;
}  // namespace

Camera* Camera::main() {
    for (auto* c : g_cameras)
        if (!c->offscreen && c->gameObject()->CompareTag("MainCamera")) return c;
    for (auto* c : g_cameras)
        if (!c->offscreen) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::all() { return g_cameras; }

void Camera::OnEnable() {
    if (std::find(g_cameras.begin(), g_cameras.end(), this) == g_cameras.end()) g_cameras.push_back(this);
}
void Camera::OnDisable() { g_cameras.erase(std::remove(g_cameras.begin(), g_cameras.end(), this), g_cameras.end()); }
// A world reset tears objects down without OnDisable: never keep a dangling camera.
Camera::~Camera() { OnDisable(); }

int Camera::pixelWidth() const { return offscreen && targetWidth > 0 ? targetWidth : Screen::width(); }
int Camera::pixelHeight() const { return offscreen && targetHeight > 0 ? targetHeight : Screen::height(); }

Vec3 Camera::ScreenToWorldPoint(Vec2 s) const {
    float k = worldPerPixel();
    Vec3 c = transform().position();
    return {c.x + (s.x - float(pixelWidth()) / 2) * k, c.y + (float(pixelHeight()) / 2 - s.y) * k, 0};
}

Vec2 Camera::WorldToScreenPoint(Vec3 w) const {
    float k = worldPerPixel();
    Vec3 c = transform().position();
    return {(w.x - c.x) / k + float(pixelWidth()) / 2, float(pixelHeight()) / 2 - (w.y - c.y) / k};
}

}  // namespace fr
