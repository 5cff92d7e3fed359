/*
 * Turns the pointer's world point into spawned trails, stamps and movement, frame by frame. The
 * three Update methods start from pointerWorld and differ in the depth they pair with its x and y:
 * the component's own starting z, a ray cast from the camera's depth, or the camera's z plus 10.
 * The components share no state. Resources are instantiated by name when needed, and an empty name
 * turns the spawning off.
 */
#include "game/core/LineTools.hpp"

#include "engine/data/Registry.hpp"
#include "engine/data/Resources.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/render/Camera.hpp"
#include "game/core/PointerWorld.hpp"

namespace game {

FR_REGISTER(LineRender) { t.field("drawPrefab", &LineRender::drawPrefab); }
FR_REGISTER(NewBehaviourScript) {
    t.field("Brush", &NewBehaviourScript::Brush).field("BrushSize", &NewBehaviourScript::BrushSize);
}
FR_REGISTER(followCamera) {}
FR_REGISTER(Linerender) {
    t.field("Tiger", &Linerender::Tiger)
        .field("lipStick", &Linerender::lipStick)
        .field("penCandy", &Linerender::penCandy)
        .field("PenHouse", &Linerender::PenHouse)
        .field("penClasic", &Linerender::penClasic)
        .field("DogFoot", &Linerender::DogFoot)
        .field("penWaterMelon", &Linerender::penWaterMelon)
        .field("penCil", &Linerender::penCil)
        .field("penRainbow", &Linerender::penRainbow)
        .field("penCream", &Linerender::penCream)
        .field("Line", &Linerender::Line);
}

// The camera looks along -z with an orthographic view, so a plane facing it
// is z = const and the finger's ray meets it straight below the finger.
void LineRender::Start() { planeZ_ = transform().position().z; }

void LineRender::Update() {
    fr::Vec3 f = pointerWorld();
    fr::Vec3 onPlane{f.x, f.y, planeZ_};
    if (fr::Input::GetMouseButtonDown(0)) {
        // A new press overwrites theTrail, so this component stops moving the previous one. With
        // no prefab it becomes null, and the held branch below then does nothing until the next
        // press.
        theTrail = drawPrefab.empty() ? nullptr : fr::Resources::Instantiate(drawPrefab);
        if (theTrail) theTrail->transform().setPosition(transform().position());
        startPos = onPlane;
    } else if (fr::Input::GetMouseButton(0) && theTrail) {
        theTrail->transform().setPosition(onPlane);
    }
}

void NewBehaviourScript::Update() {
    // Tests for held, not just pressed, so a resting finger adds another stamp on each frame in
    // which the ray hits a collider.
    if (!fr::Input::GetMouseButton(0) || Brush.empty()) return;
    fr::Camera* cam = fr::Camera::main();
    if (!cam) return;
    fr::Vec3 f = pointerWorld();
    fr::Vec3 origin{f.x, f.y, cam->transform().position().z};
    fr::RaycastHit hit;
    if (!fr::Physics::Raycast(fr::Ray3{origin, {0, 0, 1}}, hit)) return;
    fr::GameObject* stamp = fr::Resources::Instantiate(Brush, &transform());
    if (!stamp) return;
    // Placed in world space, 0.1 above the hit along y: a hit at (2, 1, 5) puts the stamp at (2,
    // 1.1, 5).
    stamp->transform().setPosition(hit.point + fr::Vec3{0, 0.1f, 0});
    stamp->transform().setLocalScale({BrushSize, BrushSize, BrushSize});
}

void followCamera::Update() {
    fr::Camera* cam = fr::Camera::main();
    if (!cam) return;
    fr::Vec3 f = pointerWorld();
    transform().setPosition({f.x, f.y, cam->transform().position().z + 10});
}

}  // namespace game
