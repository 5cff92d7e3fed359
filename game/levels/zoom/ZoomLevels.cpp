// The members of the pinch family whose `Level_N` type is the shared zoom
// level: 60 is solved by zooming in, 65 by zooming out. Level 53 has a
// class of its own for its tutorial.
#include "engine/data/Registry.hpp"
#include "game/levels/zoom/PinchZoom.hpp"

namespace game {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
    auto& reg = fr::Registry::get();
    reg.defineVariant<PinchZoom>("Level_60", [](PinchZoom& l) {
        l.solveByZoomingIn(2.0f);
        l.wobbleBy(0.75f);
        l.MIN_SCALE = 0.1f;
    });
    reg.defineVariant<PinchZoom>("Level_65", [](PinchZoom&) {});
    return true;
}();

}  // namespace
}  // namespace game
