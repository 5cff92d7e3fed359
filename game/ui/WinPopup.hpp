#pragma once
// The screen after a won level: records the progress and leads on.
#include <string>

#include "engine/core/Component.hpp"

namespace fr {
class Button;
class Text;
}

namespace game {

class WinPopup : public fr::Component {
public:
    fr::Text* tittleText = nullptr;
    fr::Button* buttonNext = nullptr;
    static constexpr const char* tittleRandoms[5] = {"Very Impressive!", "Amazing !", "Righteous Distress", "So Good",
                                                     "So Easy"};
    bool isOpen() const { return open_; }

    void OnOpen();
    void OnClose();
    void OnClickNextLevel();
    void OnClickNext();

private:
    bool open_ = false;
};

}  // namespace game
