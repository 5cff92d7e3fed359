#pragma once
// The pens that drawing levels set up when they start.

namespace game {

// None: the level keeps the pen it finds (the scene's, or the last level's).
enum class Pen { None, Thin, Wide, Wider };

// Gives the game controller's pen the style's material and widths and clears
// any stroke left on screen; nothing for Pen::None.
void applyPen(Pen pen);

}  // namespace game
