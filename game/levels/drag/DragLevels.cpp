// The members of the drag family whose `Level_N` type is the drag level
// itself, all of their items, taps and rope being rows of their files.
// Levels 3, 8 and 38 have classes of their own (a tutorial, a turning drag,
// a stretching drag).
#include <string>

#include "engine/data/Registry.hpp"
#include "game/levels/drag/DragLevel.hpp"

namespace game {

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    for (int n : {10, 16, 17, 24, 30, 31, 37, 39, 64, 69, 73, 74, 80, 84, 96})
        fr::Registry::get().defineVariant<DragLevel>("Level_" + std::to_string(n), [](DragLevel&) {});
    return true;
}();

}  // namespace

}  // namespace game
