#pragma once
// Marks a back (or close) button: Esc, the desktop's back key, presses the
// topmost such button that is shown and usable, through its own click.
#include "engine/core/Component.hpp"

namespace game {

class BackKey : public fr::Component {
public:
    // Shown (active in the hierarchy), not shrunk to nothing, and its button
    // (if it has one) interactable.
    bool usable() const;
    // Runs the object's click binding as a tap would.
    void Press();
    // The topmost usable back button of the scene, or null.
    static BackKey* Topmost();
};

}  // namespace game
