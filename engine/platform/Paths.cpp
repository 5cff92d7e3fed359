#include "engine/platform/Paths.hpp"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace fr::paths {

namespace {
// Set once from the command line; a test's reset keeps it.
struct SaveDir {
    static constexpr bool kKeptOnReset = true;
    std::string dir;
};
std::string& saveDirectory() { return Engine::state<SaveDir>().dir; }

void ensure(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) log::err("cannot create ", dir, ": ", ec.message());
}
}  // namespace

std::string defaultSaveDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/fennrig";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/fennrig";
    return ".fennrig";
}

// A save directory that cannot be made is reported by the preference store,
// which says what it means for the player's progress.
void setSaveDir(const std::string& dir) {
    saveDirectory() = dir;
    std::error_code ec;
    std::filesystem::create_directories(saveDirectory(), ec);
}

const std::string& saveDir() {
    if (saveDirectory().empty()) setSaveDir(defaultSaveDir());
    return saveDirectory();
}

std::string cacheDir() {
    std::string dir = saveDir() + "/cache";
    ensure(dir);
    return dir;
}

}  // namespace fr::paths
