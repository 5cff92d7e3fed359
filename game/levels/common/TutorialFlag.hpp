#pragma once
// The tutorial levels' flags: stored once the level is won, and the look of
// a first play (its tutorial hints, no hint button in the bar) or of later
// plays (the ad hint and the button).
#include <initializer_list>

namespace fr {
class GameObject;
}

namespace game {

// While the flag of `level` is 0, stores 1 when the game controller shows a
// won `level`. Call every frame.
void watchTutorialFlag(int level);

// True while `level`'s tutorial has not been won yet.
bool firstPlay(int level);

// Shows `firstPlayOnly` and hides `laterOnly` and the bar's hint button on a
// first play; the other way round afterwards. Unset objects are skipped.
void showTutorialLook(bool first, std::initializer_list<fr::GameObject*> firstPlayOnly,
                      std::initializer_list<fr::GameObject*> laterOnly = {});

}  // namespace game
