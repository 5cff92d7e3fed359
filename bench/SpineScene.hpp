/*
 * Loads the GamePlay scene at a given level without starting a renderer, for benchmarks that time
 * frames. openScene resets the world, empties a fixed preferences folder before opening it, then
 * registers the modules and the scene builder, which must be in place before the scene is loaded
 * by name.
 */
#pragma once
// The GamePlay scene in a fresh world for the spine benchmarks.
#include <filesystem>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Module.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Loader.hpp"
#include "engine/data/Resources.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/core/GameController.hpp"
#include "game/core/SectionSettings.hpp"

namespace spinebench {

struct LayoutModule : fr::Module {
    void beginFrame() override { fr::Canvas::LayoutAll(); }
};

inline void openScene(int level) {
    fr::log::setSink([](const std::string&) {});
    fr::World::reset();
    auto dir = std::filesystem::temp_directory_path() / "fennrig-bench-prefs";
    std::filesystem::remove_all(dir);
    fr::Prefs::open(dir.string());
    fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
    fr::Screen::setSize(720, 1280);
    // Static, since the world is handed its address and frames stepped after this function returns
    // still use it.
    static LayoutModule layout;
    fr::World::get().addModule(&layout);
    fr::World::get().addModule(fr::Input::module());
    fr::World::get().setSceneBuilder(fr::Loader::BuildNamedScene);
    game::GameController::firstOpen = true;
    game::SectionSettings::SetCurrentLevel(level);
    fr::World::get().LoadSceneNow("GamePlay");
    // Five frames, about 83 ms of game time, run before the caller measures.
    for (int i = 0; i < 5; ++i) fr::World::get().step(1.0f / 60);
}

}  // namespace spinebench
