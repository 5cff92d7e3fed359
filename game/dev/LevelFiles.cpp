#include "game/dev/LevelFiles.hpp"

#include <algorithm>
#include <filesystem>
#include <regex>

#include "engine/data/Resources.hpp"

namespace game {

std::vector<int> levelNumbersOnDisk() {
    std::vector<int> out;
    std::error_code ec;
    static const std::regex name(R"(Level_(\d+)\.json)");
    for (auto& e : std::filesystem::directory_iterator(fr::Resources::fullPath("levels"), ec)) {
        std::smatch m;
        std::string f = e.path().filename().string();
        if (std::regex_match(f, m, name)) out.push_back(std::stoi(m[1].str()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace game
