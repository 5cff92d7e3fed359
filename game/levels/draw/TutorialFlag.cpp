/*
 * Polls for a level's win; a flag that is not 0 returns before the controller is read, so the win
 * is stored once.
 */
#include "game/levels/draw/TutorialFlag.hpp"

#include "game/core/GameController.hpp"
#include "game/core/TutorialManager.hpp"

namespace game {

void watchTutorialFlag(int level) {
    if (TutorialManager::Tutorial(level) != 0) return;
    auto* gc = GameController::instance;
    if (gc && gc->currentLevelID == level && gc->isWin) TutorialManager::SetTutorial(level, 1);
}

}  // namespace game
