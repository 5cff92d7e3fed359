#pragma once
// The screen after a won level: records the progress (next level unlocked and
// made current), shows the solved level shrunk onto its board under a random
// praise title with confetti and the buttons popping in, starts the rate
// check and the promotion slot, and leads on: the next level in place or
// through a scene reload, back to the level list, or a shared snapshot.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace fr {
class Button;
class CanvasGroup;
class ParticleBurst;
class Text;
}  // namespace fr

namespace game {

class WinPopup : public fr::Component {
public:
    fr::CanvasGroup* container = nullptr;
    // The popup's back layer (dim and board), drawn under the level; faded with the container.
    fr::CanvasGroup* backdrop = nullptr;
    fr::GameObject* levelPlay = nullptr;
    fr::Transform* boardShowLevel = nullptr;
    fr::Text* tittleText = nullptr;
    fr::Button* buttonNext = nullptr;
    std::vector<fr::Transform*> listButton;  // each with a "Display" tween
    std::vector<fr::ParticleBurst*> fxWin;
    std::vector<std::string> tittleRandoms;

    WinPopup();
    bool isOpen() const { return open_; }

    void OnOpen();
    void OnClose();
    void OnClickSelectLevel();
    void OnClickNextLevel();
    void OnClickNext();
    void OnClickButtonShare();

private:
    bool open_ = false;
};

}  // namespace game
