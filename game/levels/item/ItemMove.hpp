#pragma once
// The one move of the tap-and-drag item levels: an item slides to its target
// along x, along y or to the whole position, its hint badge dims, its hint
// arrow shows, and a callback runs when the slide ends.
#include <functional>

#include "engine/core/Component.hpp"

namespace fr {
class AudioClip;
class Image;
class Text;
}

namespace game {

class Level;

enum class Slide { X, Y, XY };

struct ItemMove {
    fr::Transform* item = nullptr;
    fr::Transform* target = nullptr;
    Slide slide = Slide::X;
    float seconds = 0.35f;
    fr::Image* hint = nullptr;  // badge dimmed to 0.35
    fr::Text* text = nullptr;   // its label, dimmed alike
    fr::GameObject* arrow = nullptr;
    std::function<void()> onEnd;
};

// Starts the slide (nothing without an item or target).
void startItemMove(const ItemMove& m);

// The click at the start of a move: played only while `latch` is clear, which it sets.
void playItemClick(bool& latch, fr::AudioClip* clip);

// Shows or hides an object that may be absent.
void show(fr::GameObject* go, bool on);

// The tutorial look of levels 1 and 5 before their first frame: on a first
// play the tutorial and hints, no bar hint button; later the ad hint and the button.
void applyTutorialLook(bool firstPlay, fr::GameObject* hints, fr::GameObject* hintTutorial, fr::GameObject* hintAds);

}  // namespace game
