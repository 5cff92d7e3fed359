#include "game/ui/UIController.hpp"

#include "engine/data/Registry.hpp"
#include "game/ui/FalsePopup.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/WinPopup.hpp"

namespace game {

FR_REGISTER(UIController) {
    t.field("hintObj", &UIController::hintObj)
        .field("gamePlay", &UIController::gamePlay)
        .field("winPopup", &UIController::winPopup)
        .field("falsePopup", &UIController::falsePopup);
}

void UIController::Awake() { instance = this; }
void UIController::OnDestroy() { if (instance == this) instance = nullptr; }

}  // namespace game
