#pragma once
// Shows or hides the gameplay bar's hint button (the first tutorials hide it).

namespace game {

void showHintButton(bool visible);

}  // namespace game
