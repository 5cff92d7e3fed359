/*
 * Gives a drawing level its pen from its table row at the start, then waits for a pointer release
 * that loses. Start reads only `row`, so a level without one keeps its pen and its hand. Update
 * leaves the verdict to the release hooks and shares `isPlay` with the rest of the level.
 */
#include "game/levels/draw/DrawLevel.hpp"

#include "engine/data/Registry.hpp"
#include "engine/input/Input.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/draw/DrawTable.hpp"

namespace game {

FR_REGISTER(DrawLevel) {
    t.base<Level>();
    // Styling a pen only makes sense where the controller turns the finger into a stroke.
    t.audit([](const DrawLevel& l) -> std::optional<fr::Problem> {
        if (!l.row || l.row->pen == Pen::None || l.isDraw || l.isEraser) return std::nullopt;
        return fr::Problem{l.typeName() + ".isDraw", "a level with a pen is a drawing or erasing level"};
    });
}

DrawLevel::DrawLevel(int level) : row(drawRow(level)) {}

void DrawLevel::Start() {
    if (!row) return;
    applyPen(row->pen);
    if (row->hidesHand && TutorialManager::instance) TutorialManager::instance->Hidetutorial();
}

void DrawLevel::Update() {
    auto* gc = GameController::instance;
    // The hook comes last, so an override runs only in a release frame of an undecided level.
    if (isPlay || !gc || !fr::Input::GetMouseButtonUp(0) || !losesAtRelease(*gc)) return;
    showLoss(*gc);
    isPlay = true;
    gc->CheckLose(this);
}

}  // namespace game
