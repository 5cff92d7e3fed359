// `--scene NAME`: start with another scene than "GamePlay" (the engine
// gallery, tools). The scene loads at the end of the first frame.
#include "engine/core/App.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/World.hpp"
#include "engine/data/FieldCodec.hpp"

FR_OPTION("--scene", "NAME", "start with scenes/NAME.json instead of GamePlay", false, false, [](const std::string& name) {
    return fr::assetExists("scenes/" + name + ".json") ? std::string() : "no scene scenes/" + name + ".json in the data";
});

namespace {
FR_SERVICE(
    "scene-option", 900,
    [] {
        const auto& a = fr::cli::args();
        if (a.has("--scene")) fr::World::get().LoadScene(a.get("--scene"));
        return true;
    },
    nullptr);
}
