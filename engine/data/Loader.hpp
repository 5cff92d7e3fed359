#pragma once
// Builds object trees from descriptions. Every object is built and every
// field and reference set before any Awake runs; a bad description fails
// the whole load with one error line naming the file, object and field, and
// leaves nothing behind.
//
// A node {"prefab": "Prefabs/Name", ...} is an instance of that prefab with
// the rest of the node laid over it: its keys replace the prefab's, its
// components merge into the prefab's component of the same type (or of a
// base type: {"type": "Level_7"} takes the place of the prefab's "Level"
// and keeps its fields), its children merge by name or are added. Paths
// inside an instance resolve from the instance's root; "../" climbs out and
// "~/" starts from the root of the whole tree (the level that holds it).
//
// Once every reference is set, the checks registered for each component's
// type run (required references, a family's own rules); the first problem
// fails the load like any other error.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/data/Json.hpp"

namespace fr {

class Loader {
public:
    // `file` names the description in error lines.
    static GameObject* Instantiate(const Json& root, Transform* parent, const std::string& file);
    // Builds every root object listed in a scene file {"objects": [...]}.
    static bool BuildScene(const Json& scene, const std::string& file);
    // The scene called `name`: scenes/<name>.json under the data directory.
    // This is what World::LoadScene builds with (World::setSceneBuilder).
    static bool BuildNamedScene(const std::string& name);
    // The validator's rules (registered audits) on every component of a
    // built tree; logs the first problem with `file`, object and field.
    static bool Audit(GameObject* root, const std::string& file);
};

}  // namespace fr
