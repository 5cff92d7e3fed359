/*
 * Remembers where a line end started and slides it back after a release that did not lock it. The
 * release only schedules the decision; the lock and the button are looked at when the delayed call
 * runs.
 */
#include "game/levels/common/SpringBack.hpp"

#include "engine/data/Registry.hpp"
#include "engine/input/Input.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/core/ParentLine.hpp"
#include "game/core/TaskUtil.hpp"

namespace game {

FR_REGISTER(SpringBack) {
    t.field("seconds", &SpringBack::seconds).check([](const SpringBack& s) -> std::optional<fr::Problem> {
        if (!s.gameObject()->GetComponent<ParentLine>())
            return fr::Problem{"components", "springs back a ParentLine on the same object"};
        if (s.seconds < 0 || s.seconds > 5) return fr::Problem{"seconds", "expected 0 to 5 seconds"};
        return std::nullopt;
    });
}

// Kept as a local position, so the way home follows the parent if that moves.
void SpringBack::Start() { home_ = transform().localPosition(); }

void SpringBack::Update() {
    if (fr::Input::GetMouseButtonDown(0)) fr::tw::Kill(&transform());
    if (!fr::Input::GetMouseButtonUp(0)) return;
    TaskUtil::Delay(
        this,
        [this] {
            auto* end = gameObject()->GetComponent<ParentLine>();
            // A press made since the release also cancels the slide, as the finger may hold the
            // end again.
            if (!end || end->isLine || fr::Input::GetMouseButton(0)) return;
            fr::tw::LocalMove(transform(), home_, seconds);
        },
        0);
}

}  // namespace game
