#pragma once
// Stores a level's tutorial flag once that level has been won.

namespace game {

// While the flag of `level` is 0, stores 1 when the game controller shows a
// won `level`. Call every frame.
void watchTutorialFlag(int level);

}  // namespace game
