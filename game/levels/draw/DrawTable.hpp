#pragma once
// The table of the drawing levels: each level's pen and start-up step, and
// whether the level has a rule of its own (a class of its own on DrawLevel).
// Every other row is its `Level_N` type without a class: a variant of
// DrawLevel registered from this table.
#include <span>

#include "game/levels/draw/PenStyle.hpp"

namespace game {

struct DrawRow {
    int level;
    Pen pen;
    bool hidesHand = false;  // hides the tutorial hand after the pen set-up
    bool ownRule = false;    // its own class: tutorials, loss and cut rules
};

std::span<const DrawRow> drawRows();
// The row of `level`, or null when it is no drawing level.
const DrawRow* drawRow(int level);

}  // namespace game
