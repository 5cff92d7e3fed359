/*
 * Fits screen-space canvases to their camera by rewriting their transforms. A layout hook
 * registered at static initialisation runs LayoutAll over the enabled canvases, and Awake lays out
 * its own canvas as well. Layout divides the screen size in pixels by the scaler's factor to get
 * the rectangle, then picks the world scale that makes this rectangle as tall as the view.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/EnabledList.hpp"
#include "engine/data/Registry.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/CanvasScaler.hpp"

namespace fr {

FR_REGISTER(Canvas) {
    t.field("renderMode", &Canvas::renderMode)
        .field("worldCamera", &Canvas::worldCamera)
        .field("planeDistance", &Canvas::planeDistance);
}

namespace {
[[maybe_unused]] const bool g_hooked = [] {
    render::addLayoutHook([] { Canvas::LayoutAll(); });
    return true;
}();
// The tolerance is relative to `a` above 1 and absolute below it: 0.0128 for a size of 1280.
bool near(float a, float b) { return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(a)); }
}  // namespace

const std::vector<Canvas*>& Canvas::all() { return EnabledList<Canvas>::all(); }

void Canvas::LayoutAll() {
    // Walks a copy, so that a canvas joining or leaving the enabled list doesn't invalidate the
    // loop.
    auto list = all();
    for (auto* c : list) c->Layout();
}

Camera* Canvas::camera() const { return worldCamera ? worldCamera : Camera::main(); }

float Canvas::scaleFactor() const {
    Camera* cam = camera();
    Vec2 screen =
        cam ? Vec2{float(cam->pixelWidth()), float(cam->pixelHeight())} : Vec2{float(Screen::width()), float(Screen::height())};
    auto* scaler = gameObject()->GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactorFor(screen) : 1.0f;
}

void Canvas::Layout() {
    Transform& t = transform();
    if (!t.isRect()) t.makeRect();
    if (renderMode == RenderMode::WorldSpace) return;
    if (GameObject* p = gameObject()->parentObject(); p && p->GetComponentInParent<Canvas>()) return;
    Camera* cam = camera();
    Vec2 screen =
        cam ? Vec2{float(cam->pixelWidth()), float(cam->pixelHeight())} : Vec2{float(Screen::width()), float(Screen::height())};
    Vec2 size = screen / scaleFactor();
    float viewHeight = cam ? cam->orthographicSize * 2 : Screen::kReferenceHeight / 100.0f;
    // World units per canvas unit: an orthographicSize of 6.4 and a height of 1280 units give 12.8
    // / 1280 = 0.01.
    float s = viewHeight / size.y;
    Vec3 camPos = cam ? cam->transform().position() : Vec3{};
    Vec3 pos{camPos.x, camPos.y, camPos.z + planeDistance};

    RectData& r = t.rect();
    // Anchors that differ on an axis force a rewrite even when the size matches. Equal anchors
    // away from the centre stay until the size changes.
    if (!near(r.sizeDelta.x, size.x) || !near(r.sizeDelta.y, size.y) || r.anchorMin.x != r.anchorMax.x ||
        r.anchorMin.y != r.anchorMax.y) {
        RectData nr = r;
        nr.sizeDelta = size;
        nr.anchorMin = nr.anchorMax = {0.5f, 0.5f};
        t.setRect(nr);
    }
    Vec3 ls = t.localScale();
    if (!near(ls.x, s) || !near(ls.y, s)) t.setLocalScale({s, s, s});
    if (t.localRotation() != 0) t.setLocalRotation(0);
    Vec3 wp = t.position();
    if (!near(wp.x, pos.x) || !near(wp.y, pos.y) || !near(wp.z, pos.z)) t.setPosition(pos);
}

void Canvas::Awake() { Layout(); }
void Canvas::OnEnable() { EnabledList<Canvas>::add(this); }
void Canvas::OnDisable() { EnabledList<Canvas>::remove(this); }
Canvas::~Canvas() { OnDisable(); }

}  // namespace fr
