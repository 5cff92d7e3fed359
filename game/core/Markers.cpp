#include "game/core/Markers.hpp"

#include "engine/data/Registry.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/core/GameController.hpp"

namespace game {

FR_REGISTER(LevelHint) { t.field("pass", &LevelHint::pass); }
FR_REGISTER(SumLevelHint) { t.field("pass", &SumLevelHint::pass); }
FR_REGISTER(HintDot) {
    t.field("pass", &HintDot::pass).handler("UseHint", &HintDot::UseHint).handler("HideHint", &HintDot::HideHint);
}
FR_REGISTER(HintMove) { t.field("Pos", &HintMove::Pos).field("t", &HintMove::t); }
FR_REGISTER(HintMoveErase) { t.field("Pos", &HintMoveErase::Pos).field("t", &HintMoveErase::t); }

void HintDot::UpdateWhenCollision() {
    if (pass) return;
    pass = true;
    fr::Transform* tr = &transform();
    fr::tw::Scale(*tr, 1.5f, 0.25f)->OnComplete([tr] { fr::tw::Scale(*tr, 1.0f, 0.25f); });
}

void HintMove::Start() {
    if (!Pos) return;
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
