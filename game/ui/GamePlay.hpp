#pragma once
// The bar over a level while it is played: the level's name, back to the
// level list, and a hint and a skip paid for by a rewarded video. Opening and
// closing it switches the screen state between Play and None.
#include "engine/core/Component.hpp"

namespace fr {
class Text;
class Button;
}  // namespace fr

namespace game {

class GamePlay : public fr::Component {
public:
    fr::Text* levelName = nullptr;
    fr::Button* btnBack = nullptr;
    fr::Button* btnHint = nullptr;
    fr::Button* btnSkip = nullptr;

    void OnOpen();
    void OnClose();
    void OnClickSelectLevel();
    void OnClickWatchHintVideo();
    void OnClickSkipLevel();
    // The home screen's play button: the stored current level.
    void OnPlay();
};

}  // namespace game
