#pragma once
// The GamePlay scene for the benchmarks: in a fresh world without drawing
// (openScene), or drawn by the headless software renderer (openDrawnScene).
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/App.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Module.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Loader.hpp"
#include "engine/data/Resources.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/SectionSettings.hpp"

namespace spinebench {

struct LayoutModule : fr::Module {
    void beginFrame() override { fr::Canvas::LayoutAll(); }
};

// Preferences in a fresh folder, the source tree's assets, the reference
// screen, canvas layout every frame, and the scene builder. Remote
// configuration is fetched from a local address that answers nothing, and
// the stand-in ads are off: a benchmark reaches no outside host.
// This run's own folder, gone at exit: benchmarks of other runs may go on at
// the same time, and must not empty the folder under each other.
inline const std::filesystem::path& prefsDir() {
    static const struct Dir {
        std::filesystem::path path;
        Dir() {
            std::string templ = (std::filesystem::temp_directory_path() / "fennrig-bench-prefs-XXXXXX").string();
            path = ::mkdtemp(templ.data()) ? templ : templ.substr(0, templ.size() - 6) + std::to_string(::getpid());
        }
        ~Dir() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    } dir;
    return dir.path;
}

inline void prepareWorld() {
    fr::cli::Parsed args;
    args.values["--remote-config"] = {"http://127.0.0.1:9/none"};
    args.values["--ads"] = {"off"};
    fr::cli::setArgs(args);
    const auto& dir = prefsDir();
    // The last scene's preferences are written in the background: done and
    // closed before their folder is emptied for the next.
    fr::Prefs::close();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    fr::Prefs::open(dir.string());
    fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
    fr::Screen::setSize(720, 1280);
    static LayoutModule layout;
    fr::World::get().addModule(&layout);
    fr::World::get().setSceneBuilder(fr::Loader::BuildNamedScene);
}

inline void openScene(int level) {
    fr::log::setSink([](const std::string&) {});
    fr::World::reset();
    prepareWorld();
    fr::World::get().addModule(fr::Input::module());
    game::GameController::firstOpen = true;
    game::SectionSettings::SetCurrentLevel(level);
    fr::World::get().LoadSceneNow("GamePlay");
    for (int i = 0; i < 5; ++i) fr::World::get().step(1.0f / 60);
}

// `lastLevel` 0 keeps the stored one. False when no renderer starts.
inline bool openDrawnScene(int currentLevel, int lastLevel = 0) {
    fr::app::setHeadless(true);
    prepareWorld();
    if (!fr::render::Renderer::get().start(true)) return false;
    fr::EventSystem::install();
    if (lastLevel > 0) game::SectionSettings::SetLastLevel(lastLevel);
    game::SectionSettings::SetCurrentLevel(currentLevel);
    fr::World::get().LoadSceneNow("GamePlay");
    return true;
}

}  // namespace spinebench
