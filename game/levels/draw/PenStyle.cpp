/*
 * Writes a pen style into the controller's line; without a controller or a line it does nothing.
 */
#include "game/levels/draw/PenStyle.hpp"

#include "engine/core/Log.hpp"
#include "engine/render/LineRenderer.hpp"
#include "game/spine/GameController.hpp"

namespace game {

void applyPen(Pen pen) {
    auto* gc = GameController::instance;
    if (pen == Pen::None || !gc || !gc->line) return;
    // Wide and Wider share material 1 and differ only in width, 0.3 against 0.35.
    size_t index = pen == Pen::Thin ? 0 : 1;
    float width = pen == Pen::Thin ? 0.08f : pen == Pen::Wide ? 0.3f : 0.35f;
    // A missing material is only logged; the widths still change.
    if (index < gc->listMaterial.size()) gc->line->material = gc->listMaterial[index];
    else fr::log::err("pen material ", index, " is not set on the game controller");
    gc->line->startWidth = width;
    gc->line->endWidth = width;
    gc->line->setPositionCount(0);
}

}  // namespace game
