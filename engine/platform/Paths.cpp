#include "engine/platform/Paths.hpp"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.hpp"

namespace fr::paths {

namespace {
std::string g_saveDir;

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
    g_saveDir = dir;
    std::error_code ec;
    std::filesystem::create_directories(g_saveDir, ec);
}

const std::string& saveDir() {
    if (g_saveDir.empty()) setSaveDir(defaultSaveDir());
    return g_saveDir;
}

std::string cacheDir() {
    std::string dir = saveDir() + "/cache";
    ensure(dir);
    return dir;
}

}  // namespace fr::paths
