#pragma once
// A list of parameterless actions set on a scene object, the way a button's
// "click" binding is written: ["Type.Handler", {"call": "Type.Handler",
// "target": "Path/To/Object", "arg": 3}]. Without a target the component is
// searched on the object that holds the field and then its ancestors.
#include <functional>
#include <vector>

#include "engine/data/FieldCodec.hpp"

namespace game {

struct ActionList {
    // Each action gets the object that holds the list (for untargeted calls).
    std::vector<std::function<void(fr::GameObject* self)>> actions;
    bool empty() const { return actions.empty(); }
    void Invoke(fr::GameObject* self) const {
        auto copy = actions;  // an action may rebuild the list's owner
        for (auto& a : copy)
            if (a) a(self);
    }
    void AddListener(std::function<void()> f) {
        actions.push_back([f = std::move(f)](fr::GameObject*) { f(); });
    }
};

}  // namespace game

template <>
struct fr::FieldCodec<game::ActionList> {
    static bool read(const Json& j, LoadContext& c, game::ActionList& out);
};
