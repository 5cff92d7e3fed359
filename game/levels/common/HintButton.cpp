/*
 * Switches the button's whole object on or off, and does nothing when a link on the way to it is
 * null.
 */
#include "game/levels/common/HintButton.hpp"

#include "engine/ui/Button.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/UIController.hpp"

namespace game {

void showHintButton(bool visible) {
    auto* ui = UIController::instance;
    if (ui && ui->gamePlay && ui->gamePlay->btnHint) ui->gamePlay->btnHint->gameObject()->SetActive(visible);
}

}  // namespace game
