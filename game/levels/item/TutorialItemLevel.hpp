#pragma once
// The tutorial item levels (1 and 5): their items are rows like any item
// level's; on a first play the level shows its tutorial hints and the bar
// hides its hint button, later plays show the ad hint and the button, and
// the tutorial flag is stored once the level is won.
#include "game/levels/item/ItemLevel.hpp"

namespace game {

class TutorialItemLevel : public ItemLevel {
public:
    int tutorial = 0;  // the level whose flag it is; set by the level's variant
    fr::GameObject* HintTutorial = nullptr;
    fr::GameObject* HintAds = nullptr;

    void Start() override;
    void Update() override;
};

}  // namespace game
