// The members of the item family and the class each one's `Level_N` type
// is a variant of: the plain item level, the one with a rope, or the
// tutorial (whose flag is the level's own). Their items are rows of their
// level files.
#include <string>

#include "engine/data/Registry.hpp"
#include "game/levels/item/ItemRopeLevel.hpp"
#include "game/levels/item/TutorialItemLevel.hpp"

namespace game {

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    auto& reg = fr::Registry::get();
    auto name = [](int n) { return "Level_" + std::to_string(n); };
    for (int n : {1, 5}) reg.defineVariant<TutorialItemLevel>(name(n), [n](TutorialItemLevel& l) { l.tutorial = n; });
    for (int n : {9, 61}) reg.defineVariant<ItemRopeLevel>(name(n), [](ItemRopeLevel&) {});
    for (int n : {13, 20, 21, 23, 28, 29, 41, 42, 51, 52, 62, 75, 85, 92, 99})
        reg.defineVariant<ItemLevel>(name(n), [](ItemLevel&) {});
    return true;
}();

}  // namespace

}  // namespace game
