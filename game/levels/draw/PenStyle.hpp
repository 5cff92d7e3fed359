#pragma once
// The pens that drawing levels set up when they start.

namespace game {

enum class Pen { Thin, Wide, Wider };

// Gives the game controller's pen the style's material and widths and clears
// any stroke left on screen.
void applyPen(Pen pen);

}  // namespace game
