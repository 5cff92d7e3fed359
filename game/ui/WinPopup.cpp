#include "game/ui/WinPopup.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/services/Bridge.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/UIController.hpp"

namespace game {

FR_REGISTER(WinPopup) {
    t.field("tittleText", &WinPopup::tittleText)
        .field("buttonNext", &WinPopup::buttonNext)
        .handler("OnClickNextLevel", &WinPopup::OnClickNextLevel)
        .handler("OnClickNext", &WinPopup::OnClickNext);
}

void WinPopup::OnOpen() {
    gameObject()->SetActive(true);
    open_ = true;
    auto* gc = GameController::instance;
    if (!gc) return;
    if (!GameController::playBeforeLastLevel && gc->currentLevelID == SectionSettings::TotalLevel)
        SectionSettings::SetIsWinAll(true);
    if (gc->currentLevelID == SectionSettings::LastLevel())
        SectionSettings::SetLastLevel(std::clamp(SectionSettings::LastLevel() + 1, 0, SectionSettings::TotalLevel));
    gc->currentLevelID = std::clamp(gc->currentLevelID + 1, 0, SectionSettings::TotalLevel);
    SectionSettings::SetCurrentLevel(gc->currentLevelID);
    if (buttonNext) {
        buttonNext->interactable = false;
        fr::Button* next = buttonNext;
        fr::Ref<fr::Component> ref(next);
        TaskUtil::Delay(this, [ref, next] { if (ref) next->interactable = true; }, 1.0f);
    }
    if (tittleText) tittleText->text = tittleRandoms[fr::Random::Range(0, 5)];
}

void WinPopup::OnClose() {
    if (GameController::instance) GameController::instance->isWin = false;
    open_ = false;
    gameObject()->SetActive(false);
}

void WinPopup::OnClickNextLevel() {
    if (buttonNext && !buttonNext->interactable) return;
    OnClose();
    auto* gc = GameController::instance;
    if (!gc) return;
    if (gc->currentLevelID == SectionSettings::TotalLevel && !GameController::playBeforeLastLevel) {
        gc->currentLevelID = 1;
        gc->DestroyLevel();
        SectionSettings::SetCurrentLevel(1);
        if (gc->Main) gc->Main->SetActive(true);
        return;
    }
    gc->NextLevel();
    if (gc->currentLevelID > 2) Bridge::Interstitial(InterstitialPosition::NextButtonClick);
    if (UIController::instance && UIController::instance->gamePlay) UIController::instance->gamePlay->OnOpen();
}

void WinPopup::OnClickNext() {
    if (buttonNext && !buttonNext->interactable) return;
    GameController::isClickNextLevel = true;
    fr::World::get().LoadScene("GamePlay");
    if (GameController::instance) SectionSettings::SetCurrentLevel(GameController::instance->currentLevelID);
}

}  // namespace game
