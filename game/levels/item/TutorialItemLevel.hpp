#pragma once
// What the two tutorial item levels (1 and 5) share: one sliding item with
// its hint badge, the tap button, the tutorial look on a first play, and the
// tutorial flag stored once the level is won.
#include "game/core/Level.hpp"
#include "game/core/Swipe.hpp"

namespace fr {
class AudioClip;
class Image;
class Text;
}  // namespace fr

namespace game {

class TutorialItemLevel : public Level {
public:
    fr::Transform* item1 = nullptr;
    fr::Transform* Pos1 = nullptr;
    fr::Image* hint1 = nullptr;
    fr::Text* text1 = nullptr;
    fr::GameObject* hintArrow = nullptr;
    Swipes* swipes = nullptr;
    fr::AudioClip* btnAction = nullptr;
    bool isPlaySound = false;
    fr::GameObject* button1 = nullptr;
    fr::GameObject* HintTutorial = nullptr;
    fr::GameObject* HintAds = nullptr;
    fr::GameObject* HintArrowTutorial = nullptr;
    fr::GameObject* HintTap1 = nullptr;

    void Start() override;
    void Update() override;

protected:
    explicit TutorialItemLevel(int level) : level_(level) {}

private:
    int level_;
};

}  // namespace game
