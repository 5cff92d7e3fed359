// The members of the wire family whose `Level_N` type is the shared panel
// itself: their wires and sockets are rows of their level files. Level 58
// has a class of its own for its tutorial, level 88 for its wobbling item
// and level 95 for the straight wire it draws at each connection.
#include <string>

#include "engine/data/Registry.hpp"
#include "game/levels/wire/WirePanel.hpp"

namespace game {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
    for (int n : {59, 72}) fr::Registry::get().defineVariant<WirePanel>("Level_" + std::to_string(n), [](WirePanel&) {});
    return true;
}();

}  // namespace
}  // namespace game
