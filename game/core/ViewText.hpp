#pragma once
// Hides a level's text shortly after the finger touches the screen and shows
// it again 4 s after release; hides it for good once the level ends.
#include "engine/core/Component.hpp"

namespace game {

class ViewText : public fr::Component {
public:
    float t = 0;
    bool isTime = false;
    void Start() override;
    void Update() override;
};

}  // namespace game
