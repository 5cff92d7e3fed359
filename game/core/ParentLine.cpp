/*
 * Drags its object along with the held pointer until a release close enough to Pos locks it and
 * asks the game controller to check for a win.
 */
#include "game/core/ParentLine.hpp"

#include "engine/data/Registry.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/PointerWorld.hpp"
#include "engine/input/Input.hpp"

namespace game {

FR_REGISTER(ParentLine) { t.field("Pos", &ParentLine::Pos); }

void ParentLine::Update() {
    fr::Vec3 finger = pointerWorld();
    fr::Transform& tr = transform();
    if (fr::Input::GetMouseButtonDown(0)) {
        fr::Vec3 p = tr.position();
        // Keeping the offset stops the object from jumping to the finger: object x 2 and finger x
        // 1.5 give 0.5, so a finger at 3 puts it at 3.5.
        offSet = {p.x - finger.x, p.y - finger.y};
    }
    if (fr::Input::GetMouseButton(0) && !isLine) {
        v = {finger.x + offSet.x, finger.y + offSet.y, 0};
        tr.setPosition(v);
        // Read back after the world move, so that x and y survive while the local depth alone is
        // replaced.
        fr::Vec3 local = tr.localPosition();
        tr.setLocalPosition({local.x, local.y, -17000});
    }
    if (fr::Input::GetMouseButtonUp(0) && !isLine && Pos) {
        // Compares x and y only, since the depth forced during the drag would swamp the distance.
        fr::Vec2 a = tr.position().xy(), b = Pos->position().xy();
        dist = fr::Vec2::distance(a, b);
        if (dist <= kSnapDistance) {
            isLine = true;
            if (GameController::instance) GameController::instance->CheckWin(this);
        }
    }
}

}  // namespace game
