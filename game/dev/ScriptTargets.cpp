/*
 * Turns the object paths and trace names of scripted input into points on the reference screen.
 * Callbacks handed to the engine during static initialisation look names up in the level that is
 * live at the time of each call. checkScriptNames uses the same lookups on a level root given by
 * its caller, so a name is judged by the rules that apply in play.
 */
#include "game/dev/ScriptTargets.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/Level.hpp"
#include "game/core/Markers.hpp"

namespace game {

namespace {

const fr::GameObject* liveLevel() {
    auto* gc = GameController::instance;
    return gc ? gc->currentLevelPrefab : nullptr;
}

fr::Camera* cameraOf(const fr::Transform& t) {
    auto* canvas = t.gameObject()->GetComponentInParent<fr::Canvas>();
    fr::Camera* cam = canvas ? canvas->camera() : nullptr;
    // An off-screen camera (the snapshot's) does not show the screen.
    return cam && !cam->offscreen ? cam : fr::Camera::main();
}

// The variable exists for the side effect of its initialiser. The callbacks capture nothing and
// ask for the live level on each call, so they keep working after a level change.
[[maybe_unused]] const bool installed = [] {
    fr::ScriptedInput::setTargets({
        [](const std::string& path) -> std::optional<fr::Vec2> {
            fr::GameObject* g = scriptObject(path, liveLevel());
            if (!g) return std::nullopt;
            return referencePixelsOf(g->transform());
        },
        [](const std::string& name) { return scriptTrace(name, liveLevel()); },
    });
    return true;
}();

}  // namespace

// "/Canvas/Item" is searched from the world as "Canvas/Item", even with no level; "Item" needs a
// level root. An empty path gives nullptr.
fr::GameObject* scriptObject(const std::string& path, const fr::GameObject* levelRoot) {
    if (!path.empty() && path[0] == '/') return fr::World::get().Find(path.substr(1));
    return levelRoot && !path.empty() ? levelRoot->Find(path) : nullptr;
}

fr::Vec2 referencePixelsOf(const fr::Transform& t) {
    fr::Camera* cam = cameraOf(t);
    fr::Vec2 screen = cam ? cam->WorldToScreenPoint(t.position()) : fr::Vec2{};
    return fr::ScriptedInput::toReference(screen);
}

std::optional<std::vector<fr::Vec2>> scriptTrace(const std::string& name, const fr::GameObject* levelRoot) {
    Level* level = levelRoot ? levelRoot->GetComponent<Level>() : nullptr;
    // An unknown name or a root without a Level gives nullopt, whereas a level with no dots gives
    // an empty list.
    if (name != "dots" || !level) return std::nullopt;
    std::vector<fr::Vec2> out;
    for (HintDot* d : level->listHintDot)
        if (d) out.push_back(referencePixelsOf(d->transform()));
    return out;
}

// Goes on after a failure, so that one call reports all the names that do not resolve.
bool checkScriptNames(const fr::Json& doc, const std::string& file, const fr::GameObject* levelRoot) {
    bool ok = true;
    for (auto& n : fr::ScriptedInput::namesIn(doc)) {
        // A trace needs at least two points to count as found. For an object the first character
        // is dropped: "@A/B" is looked up as "A/B", and "@/A" as "/A", which starts from the
        // scene.
        bool found = n.trace ? scriptTrace(n.text, levelRoot).value_or(std::vector<fr::Vec2>{}).size() >= 2
                             : scriptObject(n.text.substr(1), levelRoot) != nullptr;
        if (found) continue;
        fr::log::err(file, ": event ", n.event, ": ", n.trace ? "trace \"" + n.text + "\"" : "\"" + n.text + "\"",
                     " does not resolve in the level");
        ok = false;
    }
    return ok;
}

}  // namespace game
