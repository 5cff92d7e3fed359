/*
 * Looks beside the running program, then in its install tree, then in a compiled-in folder, and
 * returns the first match.
 */
#include "engine/platform/Companion.hpp"

#include <vector>

namespace fr {

std::optional<std::filesystem::path> findCompanion(const std::string& file) {
    std::vector<std::filesystem::path> places;
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        places.push_back(exe.parent_path() / file);
        // For /opt/game/bin/run this is a file in /opt/game/lib/fennrig.
        places.push_back(exe.parent_path().parent_path() / "lib" / "fennrig" / file);
    }
#ifdef FENNRIG_MODULE_DIR
    places.push_back(std::filesystem::path(FENNRIG_MODULE_DIR) / file);
#endif
    for (const auto& p : places)
        if (std::filesystem::exists(p, ec)) return p;
    return std::nullopt;
}

}  // namespace fr
