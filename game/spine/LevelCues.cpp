// The level base's sequences reach the controller, the sounds and the ads
// through these cues (game/core/LevelCues.hpp).
#include "game/core/LevelCues.hpp"

#include "game/core/Level.hpp"
#include "game/services/Bridge.hpp"
#include "game/sound/LevelSound.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/spine/GameController.hpp"

namespace game {

namespace {

// Taking a member pointer lets the sound cues share one null check: a cue that fires while no
// SoundManager exists is silently dropped.
void playSound(void (SoundManager::*play)()) {
    if (SoundManager::instance) (SoundManager::instance->*play)();
}

// The initializer runs during static initialization, so it only stores lambdas. Those look up the
// controller and sound manager when called, and so follow whichever instance is current. With no
// controller the level id reads as 0.
[[maybe_unused]] const bool g_installed = [] {
    LevelCues& c = levelCues();
    c.currentLevelID = [] { return GameController::instance ? GameController::instance->currentLevelID : 0; };
    c.findLevelSound = [](Level& level) { return level.gameObject()->GetComponentInChildren<LevelSound>(true); };
    c.playWinSound = [](LevelSound& s) { s.PlayWinSound(); };
    c.playTrueTick = [] { playSound(&SoundManager::PlayTrueTick); };
    c.playLose = [] { playSound(&SoundManager::PlayLose); };
    c.showLoseInterstitial = [] { Bridge::Interstitial(InterstitialPosition::ShowLose); };
    return true;
}();

}  // namespace

}  // namespace game
