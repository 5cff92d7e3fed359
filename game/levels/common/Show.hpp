#pragma once
// Showing and hiding objects that a level file may leave unset.
#include <vector>

#include "engine/core/GameObject.hpp"

namespace game {

inline void show(fr::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

inline void showAll(const std::vector<fr::GameObject*>& list, bool on) {
    for (fr::GameObject* go : list) show(go, on);
}

}  // namespace game
