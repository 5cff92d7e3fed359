/*
 * Scales its object up at the start, shrinks it a second after a press, and brings it back once 4
 * s have been counted from the release.
 */
#include "game/core/ViewText.hpp"

#include "engine/core/Time.hpp"
#include "engine/data/Registry.hpp"
#include "engine/input/Input.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/TaskUtil.hpp"

namespace game {

FR_REGISTER(ViewText) { t.field("t", &ViewText::t).field("isTime", &ViewText::isTime); }

void ViewText::Start() { fr::tw::Scale(transform(), 1.0f, 0.5f); }

void ViewText::Update() {
    auto* gc = GameController::instance;
    if (gc && (gc->isWin || gc->isLose)) {
        // Returning here skips the input and timer code, so a finished level cannot bring the
        // object back.
        fr::tw::Scale(transform(), 0.0f, 0.5f);
        return;
    }
    if (fr::Input::GetMouseButtonDown(0)) {
        t = 0;
        isTime = false;
        TaskUtil::Delay(
            this, [this] { fr::tw::Scale(transform(), 0.0f, 0.5f); }, 1.0f);
    }
    // The release frame falls through to the count below; while the pointer is held, isTime is
    // false and t stays at 0.
    if (fr::Input::GetMouseButtonUp(0)) isTime = true;
    else if (!isTime) return;
    t += fr::Time::deltaTime();
    if (t >= 4) fr::tw::Scale(transform(), 1.0f, 0.5f);
}

}  // namespace game
