#pragma once
// The enabled components of one type (cameras, canvases), in the order they
// were enabled, held by the engine: a test's reset leaves none behind.
#include <algorithm>
#include <vector>

#include "engine/core/Engine.hpp"

namespace fr {

template <typename T>
class EnabledList {
public:
    static const std::vector<T*>& all() { return Engine::state<List>().items; }
    static void add(T* c) {
        auto& v = Engine::state<List>().items;
        if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
    }
    // Also from destructors: a list already dropped is not made again.
    static void remove(T* c) {
        if (List* l = Engine::existing<List>()) l->items.erase(std::remove(l->items.begin(), l->items.end(), c), l->items.end());
    }

private:
    struct List {
        std::vector<T*> items;
    };
};

}  // namespace fr
