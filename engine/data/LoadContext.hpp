#pragma once
// State of one description load: where we are (file, object path, field) for
// error lines, the root that references resolve against, and the deferred
// steps that run once the whole tree exists.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/data/Json.hpp"

namespace fr {

struct LoadContext {
    std::string file;        // e.g. "levels/Level_2.json"
    std::string objectPath;  // path of the object being read
    std::string field;       // field being read
    GameObject* root = nullptr;
    bool failed = false;
    // Set while a prefab is built inside another description: its failure is
    // reported as part of the outer file's one error line.
    LoadContext* outer = nullptr;
    std::vector<std::function<void(LoadContext&)>> fixups;
    // Every component built, with the object path it sits at; the outermost
    // load runs the registered checks on them once every reference is set.
    struct Built {
        Component* component;
        std::string file;
        std::string objectPath;
    };
    std::vector<Built> built;
    // The prefab files being instantiated around this load, outermost first.
    std::vector<std::string> prefabChain;
    int depth = 0;  // object nesting, counted across prefabs

    LoadContext& outermost() { return outer ? outer->outermost() : *this; }
    // Queues the step that resolves `path` once the tree exists: a "~" path
    // names the whole tree, so it waits until the outermost tree is built
    // (a prefab instance may point at objects that come after it).
    void resolveLater(const std::string& path, std::function<void(LoadContext&)> step) {
        (!path.empty() && path[0] == '~' ? outermost() : *this).fixups.push_back(std::move(step));
    }

    // Logs one error line naming file, object and field; the first one wins.
    void fail(const std::string& message);
    // Resolves a path written in the file: relative to the file's root
    // ("." is the root, "../" climbs out of a prefab instance), from the root
    // of the whole tree being built when it starts with "~" (a level's root
    // as seen from a prefab inside it), or from the scene when it starts with "/".
    GameObject* resolve(const std::string& path) const;
};

}  // namespace fr
