#include "game/ui/GamePlay.hpp"

#include "engine/data/Registry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/services/Bridge.hpp"
#include "game/ui/UIController.hpp"
#include "game/core/TutorialManager.hpp"
#include "engine/render/LineRenderer.hpp"
#include <algorithm>

namespace game {

FR_REGISTER(GamePlay) {
    t.field("levelName", &GamePlay::levelName)
        .field("btnBack", &GamePlay::btnBack)
        .field("btnHint", &GamePlay::btnHint)
        .field("btnSkip", &GamePlay::btnSkip)
        .handler("OnOpen", &GamePlay::OnOpen)
        .handler("OnClose", &GamePlay::OnClose)
        .handler("OnHint", &GamePlay::OnHint)
        .handler("OnSkip", &GamePlay::OnSkip)
        .handler("OnBack", &GamePlay::OnBack)
        .handler("OnPlay", &GamePlay::OnPlay);
}

void GamePlay::OnOpen() {
    gameObject()->SetActive(true);
    if (UIController::instance) UIController::instance->SetState(UIController::State::Play);
}

void GamePlay::OnClose() {
    if (UIController::instance) UIController::instance->SetState(UIController::State::None);
    gameObject()->SetActive(false);
}

void GamePlay::OnHint() {
    auto* gc = GameController::instance;
    if (!gc || !gc->currentLevel || gc->currentLevel->isWin) return;
    if (auto* b = Bridge::instance()) {
        int id = gc->currentLevelID;
        b->ShowReward([id] {
            auto* g = GameController::instance;
            if (!g || !g->currentLevel) return;
            g->currentLevel->UseHint();
            if (auto* br = Bridge::instance()) br->SendEventWatchHintLevel(id);
        });
    }
}

void GamePlay::OnSkip() {
    auto* gc = GameController::instance;
    if (!gc || !gc->currentLevel || gc->currentLevel->isWin) return;
    if (gc->currentLevelID >= SectionSettings::TotalLevel) return;
    if (auto* b = Bridge::instance()) {
        b->ShowReward([] {
            auto* g = GameController::instance;
            if (!g) return;
            int n = g->currentLevelID;
            if (n == SectionSettings::LastLevel())
                SectionSettings::SetLastLevel(std::clamp(n + 1, 0, SectionSettings::TotalLevel));
            g->currentLevelID = std::clamp(n + 1, 0, SectionSettings::TotalLevel);
            SectionSettings::SetCurrentLevel(g->currentLevelID);
            g->LoadLevel(g->currentLevelID);
        });
    }
}

}  // namespace game

namespace game {

void GamePlay::OnBack() {
    auto* gc = GameController::instance;
    if (!gc || (gc->currentLevel && gc->currentLevel->isWin)) return;
    if (TutorialManager::instance) TutorialManager::instance->Hidetutorial();
    gc->DestroyLevel();
    if (gc->line) gc->line->setPositionCount(0);
    Bridge::Interstitial(InterstitialPosition::BackButtonClick);
    OnClose();
    if (gc->Main) gc->Main->SetActive(true);
}

void GamePlay::OnPlay() {
    auto* gc = GameController::instance;
    if (!gc) return;
    gc->LoadLevel(SectionSettings::CurrentLevel());
    if (gc->Main) gc->Main->SetActive(false);
    OnOpen();
}

}  // namespace game
