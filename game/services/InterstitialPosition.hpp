#pragma once
// The place in the game that asks for an interstitial.

namespace game {

enum class InterstitialPosition {
    LoadLevel = 0,
    NextButtonClick = 1,
    ShowWinPopup = 2,
    ShowLose = 3,
    BackButtonClick = 4,
    BackToMainMenu = 5
};

const char* positionName(InterstitialPosition p);

}  // namespace game
