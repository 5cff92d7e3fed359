/*
 * Stores a tutorial flag once its level is won, and switches objects and the hint button by
 * whether this is a first play.
 */
#include "game/levels/common/TutorialFlag.hpp"

#include "game/spine/GameController.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/common/HintButton.hpp"
#include "game/levels/common/Show.hpp"

namespace game {

void watchTutorialFlag(int level) {
    if (TutorialManager::Tutorial(level) != 0) return;
    auto* gc = GameController::instance;
    // The level number is compared too, so a win on another level does not set this flag.
    if (gc && gc->currentLevelID == level && gc->isWin) TutorialManager::SetTutorial(level, 1);
}

bool firstPlay(int level) { return TutorialManager::Tutorial(level) == 0; }

void showTutorialLook(bool first, std::initializer_list<fr::GameObject*> firstPlayOnly,
                      std::initializer_list<fr::GameObject*> laterOnly) {
    for (fr::GameObject* go : firstPlayOnly) show(go, first);
    for (fr::GameObject* go : laterOnly) show(go, !first);
    showHintButton(!first);
}

}  // namespace game
