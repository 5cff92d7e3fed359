/*
 * Looks up the main camera on each call and returns a default Vec3 without one.
 */
#include "game/core/PointerWorld.hpp"

#include "engine/input/Input.hpp"
#include "engine/render/Camera.hpp"

namespace game {

fr::Vec3 pointerWorld() {
    fr::Camera* cam = fr::Camera::main();
    if (!cam) return {};
    return cam->ScreenToWorldPoint(fr::Input::mousePosition());
}

}  // namespace game
