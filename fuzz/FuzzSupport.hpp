#pragma once
// What the fuzz targets share: a private copy of the game's data and a save
// directory in a temporary folder of their own, a silent log, links that
// are never opened, no remote configuration server, and the GamePlay scene
// built the way the game builds it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.hpp"
#include "engine/core/Module.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Loader.hpp"
#include "engine/data/Resources.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/Reachability.hpp"
#include "engine/platform/RemoteConfig.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/SectionSettings.hpp"

namespace fuzz {

namespace fs = std::filesystem;

inline const std::string* root_ = nullptr;

// The folder of this process, removed at exit.
inline const std::string& root() {
    static const std::string* dir = [] {
        // In memory when the system has a memory file system: the store syncs every write.
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                            : fs::temp_directory_path();
        std::string templ = (base / "fennrig-fuzz-XXXXXX").string();
        if (!::mkdtemp(templ.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(*root_, ec);
        });
        return root_ = new std::string(templ);  // outlives every static, for the exit handler
    }();
    return *dir;
}

inline std::string path(const std::string& name) { return (fs::path(root()) / name).string(); }

inline void writeFile(const std::string& file, const std::uint8_t* data, size_t size) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// Quiet, offline and private: no log lines, no opened links, no network.
inline void isolate() {
    fr::log::setSink([](const std::string&) {});
    fr::platform::setUrlHandler([](const std::string&) { return true; });
    fr::platform::setReachabilityProbe([] { return fr::platform::Reachability::NotReachable; });
    fr::remote::setConfig(fr::remote::makeHttpRemoteConfig(""));
    fr::paths::setSaveDir(path("save"));
    fr::Prefs::open(path("save"));
}

// The game's data copied into the private folder, so that a target can
// replace one of its files.
inline std::string dataCopy() {
    std::string data = path("assets");
    if (!fs::exists(data)) fs::copy(FENNRIG_SOURCE_DIR "/assets", data, fs::copy_options::recursive);
    fr::Resources::setDataDir(data);
    return data;
}

// Canvases laid out before every frame, as the renderer does.
struct LayoutModule : fr::Module {
    void beginFrame() override { fr::Canvas::LayoutAll(); }
};

inline void steps(int n) {
    for (int i = 0; i < n; ++i) fr::World::get().step(1.0f / 60.0f);
}

// A fresh world with the GamePlay scene at `level`.
inline void startGame(int level) {
    fr::World::reset();
    fr::Screen::setSize(720, 1280);
    static LayoutModule layout;
    fr::World::get().addModule(&layout);
    fr::World::get().addModule(fr::Input::module());
    fr::World::get().setSceneBuilder(fr::Loader::BuildNamedScene);
    game::GameController::firstOpen = true;
    game::GameController::isReloadLevel = false;
    game::GameController::isClickNextLevel = false;
    game::SectionSettings::SetCurrentLevel(level);
    fr::World::get().LoadSceneNow("GamePlay");
    steps(2);
}

// The controller of the running scene; the scene is built again when a
// level's outcome reloaded it away.
inline game::GameController* controller() {
    if (!game::GameController::instance) startGame(1);
    return game::GameController::instance;
}

}  // namespace fuzz
