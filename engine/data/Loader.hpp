#pragma once
// Builds object trees from descriptions. Every object is built and every
// field and reference set before any Awake runs; a bad description fails
// the whole load with one error line naming the file, object and field, and
// leaves nothing behind.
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
};

}  // namespace fr
