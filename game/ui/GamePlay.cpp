/*
 * Handles the buttons of the play screen: back to the level list, hint, skip and start. Back, hint
 * and skip are refused once the current level is won or when the UI is not in its Play state,
 * which OnOpen sets and OnClose clears. Hint and skip act only inside the reward callback, and
 * leaving happens under the screen fade. These callbacks fetch the singletons afresh, since they
 * may run after the scene has changed.
 */
#include "game/ui/GamePlay.hpp"

#include <algorithm>

#include "engine/data/Registry.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/services/Bridge.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/ListLevel.hpp"
#include "game/ui/UIController.hpp"

namespace game {

FR_REGISTER(GamePlay) {
    t.field("levelName", &GamePlay::levelName)
        .field("btnBack", &GamePlay::btnBack)
        .field("btnHint", &GamePlay::btnHint)
        .field("btnSkip", &GamePlay::btnSkip)
        .handler("OnOpen", &GamePlay::OnOpen)
        .handler("OnClose", &GamePlay::OnClose)
        .handler("OnClickSelectLevel", &GamePlay::OnClickSelectLevel)
        .handler("OnClickWatchHintVideo", &GamePlay::OnClickWatchHintVideo)
        .handler("OnClickSkipLevel", &GamePlay::OnClickSkipLevel)
        .handler("OnPlay", &GamePlay::OnPlay);
}

namespace {
UIController* ui() { return UIController::instance; }
// False as well when no UIController exists, so callers need no separate check before using it.
bool playing() { return ui() && ui()->currentState == UIController::State::Play; }
// Reads the level's own win flag, not the controller's, and counts a missing controller or level
// as not won.
bool levelWon() {
    auto* gc = GameController::instance;
    return gc && gc->currentLevel && gc->currentLevel->isWin;
}
}  // namespace

void GamePlay::OnOpen() {
    gameObject()->SetActive(true);
    if (ui()) ui()->SetState(UIController::State::Play);
}

void GamePlay::OnClose() {
    gameObject()->SetActive(false);
    if (ui()) ui()->SetState(UIController::State::None);
}

void GamePlay::OnClickSelectLevel() {
    if (levelWon()) return;
    // The tutorial is hidden before the state check, so it goes away even if the click is then
    // refused.
    if (TutorialManager::instance) TutorialManager::instance->Hidetutorial();
    if (!playing() || !ui()) return;
    fr::Ref<GamePlay> self(this);
    ui()->StartFadeScreen([self] {
        auto* u = UIController::instance;
        if (u && u->hintObj) u->hintObj->SetActive(true);
        if (auto* sm = SoundManager::instance) sm->PlayBackgroundSound(sm->listMusicMain);
        if (auto* gc = GameController::instance) gc->DestroyLevel();
        Bridge::Interstitial(InterstitialPosition::BackButtonClick);
        // OnClose sets the state to None, so it comes before the level list opens. The list opens
        // even if this screen is already gone.
        if (self) self->OnClose();
        if (u && u->listLevel) u->listLevel->OnOpen(false, false);
    });
}

void GamePlay::OnClickWatchHintVideo() {
    auto* gc = GameController::instance;
    if (!gc || levelWon() || !playing()) return;
    // The stroke is wiped as soon as the hint is requested, whether or not the reward is later
    // granted.
    if (gc->line) gc->line->setPositionCount(0);
    auto* bridge = Bridge::instance();
    if (!bridge) return;
    bridge->ShowReward([] {
        auto* g = GameController::instance;
        auto* u = UIController::instance;
        if (u && u->hintObj) {
            u->hintObj->SetActive(false);
            fr::tw::Fade(u->hintObj, 0.0f, 0.1f);
        }
        // The level is looked up when the reward arrives, so the hint goes to the level loaded at
        // that moment.
        if (g && g->currentLevel) g->currentLevel->UseHint();
        if (auto* sm = SoundManager::instance) sm->PlayAudioClip(sm->hintButton);
        if (auto* b = Bridge::instance(); b && g) b->SendEventWatchHintLevel(g->currentLevelID);
    });
}

void GamePlay::OnClickSkipLevel() {
    auto* gc = GameController::instance;
    if (!gc || levelWon() || !playing()) return;
    if (gc->currentLevelID == SectionSettings::TotalLevel) return;  // the last level cannot be skipped
    auto* bridge = Bridge::instance();
    if (!bridge) return;
    bridge->ShowReward([] {
        auto* g = GameController::instance;
        if (!g) return;
        constexpr int T = SectionSettings::TotalLevel;
        // Progress moves only when the skipped level is the furthest one reached. With LastLevel
        // 5, skipping level 5 makes both values 6, while skipping a replayed level 3 leaves 5 and
        // moves on to 4. The clamp keeps both at or below TotalLevel, as the check for the last
        // level was made before the reward was shown.
        if (g->currentLevelID == SectionSettings::LastLevel())
            SectionSettings::SetLastLevel(std::clamp(SectionSettings::LastLevel() + 1, 0, T));
        g->currentLevelID = std::clamp(g->currentLevelID + 1, 0, T);
        // The new id is saved before loading, so the stored current level matches the one on
        // screen.
        SectionSettings::SetCurrentLevel(g->currentLevelID);
        g->LoadLevel(g->currentLevelID);
    });
}

void GamePlay::OnPlay() {
    auto* gc = GameController::instance;
    if (!gc) return;
    // Starts from the saved current level, so a caller picking another level must store it first.
    // OnOpen then sets the Play state that the other buttons depend on.
    gc->LoadLevel(SectionSettings::CurrentLevel());
    if (gc->Main) gc->Main->SetActive(false);
    OnOpen();
    if (auto* sm = SoundManager::instance) sm->PlayBackgroundSound(sm->listMusicGamePlay);
}

}  // namespace game
