#pragma once
// The in-level bar: level name, back, hint and skip.
#include "engine/core/Component.hpp"

namespace fr {
class Text;
class Button;
}

namespace game {

class GamePlay : public fr::Component {
public:
    fr::Text* levelName = nullptr;
    fr::Button* btnBack = nullptr;
    fr::Button* btnHint = nullptr;
    fr::Button* btnSkip = nullptr;

    void OnOpen();
    void OnClose();
    void OnHint();
    void OnSkip();
    // Leaves the level for the home screen.
    void OnBack();
    // The home screen's play button: the stored current level.
    void OnPlay();
};

}  // namespace game
