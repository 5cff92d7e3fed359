// fennrig: the command line, start-up and the frame loop.
#include <malloc.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <filesystem>

#include "engine/core/App.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Loader.hpp"
#include "engine/data/Resources.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/render/PictureStore.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/render/RendererChoice.hpp"
#include "game/core/SectionSettings.hpp"

using namespace fr;

FR_OPTION("--headless", "", "no window, software rendering, silent audio");
FR_OPTION("--save-dir", "DIR", "preferences, caches, snapshots (default: the user's save directory)");
FR_OPTION("--data-dir", "DIR", "assets (default: found next to the program)", false, false, [](const std::string& dir) {
    std::error_code ec;
    return std::filesystem::is_directory(dir, ec) ? std::string() : std::string("no such directory");
});
FR_OPTION("--level", "N", "store N as the current level before start-up");
FR_OPTION("--frames", "N", "stop after N frames");
FR_OPTION("--dt", "SECONDS", "frame time (headless default 1/60)");
FR_OPTION("--seed", "N", "seed of every random pick");
FR_OPTION("--verbose", "", "also log the per-frame traces (swipes, pinch drags)");
FR_OPTION("--help", "", "show this help");

namespace {

// How the desktop stands in for the phone; shown under the options.
constexpr const char* kControls =
    "\n"
    "in the window:\n"
    "  mouse                 the finger: tap, drag, draw\n"
    "  Ctrl + wheel          pinch: wheel away from you spreads, towards you pinches\n"
    "  right-button drag     pinch: up spreads, down pinches\n"
    "  Esc                   back (the phone's back key)\n"
    "  F11                   fullscreen on/off\n"
    "  M                     sound on/off\n";

// The assets of a build or a source tree sit in an assets/ folder beside the
// program or above it; an installed program finds them in ../share/fennrig.
std::string findDataDir(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    for (auto dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (std::filesystem::is_directory(dir / "assets" / "scenes", ec)) return (dir / "assets").string();
        if (dir == dir.parent_path()) break;
    }
    auto installed = exe.parent_path().parent_path() / "share" / "fennrig";
    if (std::filesystem::is_directory(installed / "scenes", ec)) return installed.string();
    return "assets";
}

int fail(const std::string& message) {
    log::err(message);
    std::fputs(cli::usage().c_str(), stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures are large buffers made and freed on many threads. Without
    // these, each thread keeps a heap of its own and freed pictures stay
    // mapped: big buffers get their own mapping, returned on free, and one
    // heap serves every thread.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 1);
    cli::Parsed opts;
    std::string error;
    if (!cli::parse(argc, argv, opts, error)) return fail(error);
    if (opts.has("--help")) {
        std::fputs(cli::usage().c_str(), stdout);
        std::fputs(kControls, stdout);
        return 0;
    }

    long frames = -1, seed = 0, level = 0;
    double dt = 0;
    if (opts.has("--frames") && (!cli::toInt(opts.get("--frames"), frames) || frames < 0))
        return fail("--frames needs a whole number of frames");
    if (opts.has("--dt") && (!cli::toFloat(opts.get("--dt"), dt) || dt <= 0 || dt > 1))
        return fail("--dt needs a frame time in seconds (0 < dt <= 1)");
    if (opts.has("--seed") && !cli::toInt(opts.get("--seed"), seed)) return fail("--seed needs an integer");
    if (opts.has("--renderer") && !render::parseRendererKind(opts.get("--renderer")))
        return fail("--renderer needs auto, gpu or software");
    if (opts.has("--level") &&
        (!cli::toInt(opts.get("--level"), level) || level < 1 || level > game::SectionSettings::TotalLevel))
        return fail("--level needs a level from 1 to 101");

    // An empty directory would silently mean the user's own save directory.
    if (opts.has("--save-dir") && opts.get("--save-dir").empty()) return fail("--save-dir needs a directory");
    if (opts.has("--data-dir") && opts.get("--data-dir").empty()) return fail("--data-dir needs a directory");

    // Values that name files and folders, checked against the data directory
    // before anything is written. The gallery makes its folder, not a tree.
    Resources::setDataDir(opts.has("--data-dir") ? opts.get("--data-dir") : findDataDir(argv[0]));
    cli::setCheck("--gallery", cli::directoryCanBeMade);
    if (!cli::check(opts, error)) return fail(error);

    log::setVerbose(opts.has("--verbose"));
    bool headless = opts.has("--headless");
    app::setHeadless(headless);
    if (headless) {
        // Before any service touches SDL: no display, no sound card.
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (headless && dt <= 0) dt = 1.0 / Time::targetFrameRate;
    if (opts.has("--seed")) Random::seed(std::uint64_t(seed));

    paths::setSaveDir(opts.has("--save-dir") ? opts.get("--save-dir") : paths::defaultSaveDir());
    Prefs::open(paths::saveDir());
    if (level > 0) game::SectionSettings::SetCurrentLevel(int(level));
    cli::setArgs(opts);

    if (!Engine::start()) {
        Engine::shutdown();
        return 1;
    }

    // The first screen's pictures are kept between runs: the next start shows them at once.
    render::pictureStore::setFolder(paths::saveDir() + "/cache/pictures");

    World& world = World::get();
    world.setSceneBuilder(Loader::BuildNamedScene);
    world.LoadSceneNow("GamePlay");

    app::run(frames, dt);

    return Engine::shutdown();
}
