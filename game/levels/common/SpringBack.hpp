#pragma once
// A draggable line end (the ParentLine on the same object) that is let go
// where nothing takes it slides back to where it started, so a careless drag
// never leaves it off the picture. It waits a frame after the release, so a
// drop that locks the end (on its target, or on a scene control's place)
// keeps it there; a new press stops the slide.
#include "engine/core/Component.hpp"

namespace game {

class SpringBack : public fr::Component {
public:
    float seconds = 0.25f;

    void Start() override;
    void Update() override;

private:
    fr::Vec3 home_{};
};

}  // namespace game
