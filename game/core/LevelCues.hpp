#pragma once
// The steps of a level's success and losing sequences that belong to the
// layers above the level base: the game controller's level number, the
// sounds and the interstitial. The spine, which ties the level base to them,
// fills these in as the program starts; a step left unset is skipped.
#include <functional>

#include "engine/core/Engine.hpp"

namespace game {

class Level;
class LevelSound;

struct LevelCues {
    std::function<int()> currentLevelID;  // 0 without a game controller
    std::function<LevelSound*(Level&)> findLevelSound;
    std::function<void(LevelSound&)> playWinSound;
    std::function<void()> playTrueTick, playLose, showLoseInterstitial;
};

inline LevelCues& levelCues() { return fr::Engine::kept<LevelCues>(); }

}  // namespace game
