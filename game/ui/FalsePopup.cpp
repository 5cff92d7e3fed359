#include "game/ui/FalsePopup.hpp"

#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"
#include "game/core/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/sound/SoundManager.hpp"

namespace game {

FR_REGISTER(FalsePopup) { t.handler("OnOpen", &FalsePopup::OnOpen).handler("OnClose", &FalsePopup::OnClose); }

void FalsePopup::OnOpen() {
    gameObject()->SetActive(true);
    if (SoundManager::instance) SoundManager::instance->PlayLose();
    TaskUtil::Delay(this, [this] { OnClose(); }, 1.25f);
}

void FalsePopup::OnClose() {
    // The reload happens once the screen is covered.
    auto reload = [] {
        if (GameController::instance) {
            GameController::instance->isWin = false;
            SectionSettings::SetCurrentLevel(GameController::instance->currentLevelID);
        }
        GameController::isReloadLevel = true;
        fr::World::get().LoadScene("GamePlay");
    };
    if (GameController::instance) TaskUtil::Delay(GameController::instance, reload, 0.5f);
    else reload();
}

}  // namespace game
