/*
 * Registers the hint markers with their audits and animates the ones that move. The audits insist
 * on a tag and a 2D collider, because a stroke finds its markers through both. A HintDot pulses
 * once when touched, and the two pointers start endless tweens in Start.
 */
#include "game/core/Markers.hpp"

#include "engine/data/Registry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/spine/GameController.hpp"

namespace game {

namespace {
// The stroke's point query finds a marker by its object's tag and collider.
template <typename M>
auto markerCheck(const char* tag) {
    // The lambda keeps the bare tag pointer, so the text must outlive the audit; the string
    // literals passed below do. A marker failing both checks reports just the tag.
    return [tag](const M& m) -> std::optional<fr::Problem> {
        if (m.gameObject()->tag != tag)
            return fr::Problem{"tag", "a " + m.typeName() + " sits on an object tagged \"" + tag + "\""};
        if (!m.gameObject()->template GetComponent<fr::Collider2D>())
            return fr::Problem{"components", "a " + m.typeName() + " needs a 2D collider on its object"};
        return std::nullopt;
    };
}
}  // namespace

FR_REGISTER(LevelHint) { t.field("pass", &LevelHint::pass).audit(markerCheck<LevelHint>("LevelHint")); }
// The expected tag is "LevelSumHint", whose word order differs from the class name.
FR_REGISTER(SumLevelHint) { t.field("pass", &SumLevelHint::pass).audit(markerCheck<SumLevelHint>("LevelSumHint")); }
FR_REGISTER(HintDot) {
    t.field("pass", &HintDot::pass).handler("UseHint", &HintDot::UseHint).handler("HideHint", &HintDot::HideHint);
    t.audit(markerCheck<HintDot>("HintDot"));
}
FR_REGISTER(HintMove) { t.required("Pos", &HintMove::Pos).field("t", &HintMove::t); }
FR_REGISTER(HintMoveErase) { t.required("Pos", &HintMoveErase::Pos).field("t", &HintMoveErase::t); }

void HintDot::UpdateWhenCollision() {
    // The flag stops further touches from restarting the pulse until ResetPass clears it.
    if (pass) return;
    pass = true;
    fr::Transform* tr = &transform();
    // The second tween starts when the first completes, so the pulse grows for 0.25 s and shrinks
    // for 0.25 s.
    fr::tw::Scale(*tr, 1.5f, 0.25f)->OnComplete([tr] { fr::tw::Scale(*tr, 1.0f, 0.25f); });
}

void HintMove::Start() {
    if (!Pos) return;
    // Pos is read once here, so moving it afterwards does not change the tween's end point.
    fr::tw::Move(transform(), Pos->position(), t)->SetLoops(-1, fr::LoopType::Restart);
}

void HintMoveErase::Start() {
    if (!Pos) return;
    fr::tw::Move(transform(), Pos->position(), t)->SetLoops(-1, fr::LoopType::Yoyo);
}

void HintMoveErase::Update() {
    if (GameController::instance && GameController::instance->isWin) gameObject()->SetActive(false);
}

}  // namespace game
