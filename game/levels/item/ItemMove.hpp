#pragma once
// The one move of the tap-and-drag item levels: an item slides to its target
// along x, along y or to the whole position, its hint badge dims, its hint
// arrow shows, and a callback runs when the slide ends.
#include <functional>

#include "engine/core/Component.hpp"
#include "game/levels/item/ItemRow.hpp"

namespace fr {
class AudioClip;
class Image;
class Text;
}  // namespace fr

namespace game {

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

// Dims a badge, a label or any other fadeable object to 0.35 over 0.2 s.
void dimHint(fr::Component* fadeable);
void dimHint(fr::GameObject* go);

// The click at the start of a move: played only while `latch` is clear, which it sets.
void playItemClick(bool& latch, fr::AudioClip* clip);

}  // namespace game
