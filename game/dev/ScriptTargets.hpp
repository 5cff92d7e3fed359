#pragma once
// The game's names for scripted input: "@Path/To/Object" is an object under
// the live level's root (a leading "/" starts from the scene's roots), and
// the trace "dots" runs through the level's hint dots in list order. They
// are installed into the engine's scripted input when the game is linked.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/data/Json.hpp"

namespace fr {
class GameObject;
class Transform;
}  // namespace fr

namespace game {

// The object a script path names, looked up under `levelRoot`; nullptr when none.
fr::GameObject* scriptObject(const std::string& path, const fr::GameObject* levelRoot);
// Reference-screen pixels of an object's world position, through the camera
// of its canvas.
fr::Vec2 referencePixelsOf(const fr::Transform& t);
// The points of a named trace of the level under `levelRoot`.
std::optional<std::vector<fr::Vec2>> scriptTrace(const std::string& name, const fr::GameObject* levelRoot);

// Checks every name a play file uses against a level instance: one error
// line per name that does not resolve, naming the file, event and name.
bool checkScriptNames(const fr::Json& doc, const std::string& file, const fr::GameObject* levelRoot);

}  // namespace game
