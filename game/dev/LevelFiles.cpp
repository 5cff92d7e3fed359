/*
 * Finds levels and recorded plays by matching the file names in a folder, without opening the
 * files, and works out from a play's parsed JSON how it must end. recordedPlaysIn builds on
 * levelNumbersIn, and the two lookups for the data directory just pass its levels folder on.
 */
#include "game/dev/LevelFiles.hpp"

#include <algorithm>
#include <filesystem>
#include <regex>

#include "engine/data/Resources.hpp"

namespace game {

namespace {

// A folder that cannot be opened gives an empty list, because the error code form of the iterator
// does not throw then. Directory order is unspecified, so callers sort.
std::vector<std::string> namesIn(const std::string& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dir, ec)) out.push_back(e.path().filename().string());
    return out;
}

}  // namespace

std::vector<int> levelNumbersIn(const std::string& levelsDir) {
    std::vector<int> out;
    static const std::regex name(R"(Level_(\d+)\.json)");
    for (auto& f : namesIn(levelsDir)) {
        std::smatch m;
        // The whole name has to match, so Level_3.solve.json is not taken for a level.
        if (std::regex_match(f, m, name)) out.push_back(std::stoi(m[1].str()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> levelNumbersOnDisk() { return levelNumbersIn(fr::Resources::fullPath("levels")); }

const char* playEndName(PlayEnd end) {
    switch (end) {
        case PlayEnd::Win:
            return "win";
        case PlayEnd::Lose:
            return "lose";
        case PlayEnd::Fail:
            return "fail";
        case PlayEnd::NoWin:
            return "nowin";
    }
    return "?";
}

std::vector<RecordedPlay> recordedPlaysIn(const std::string& levelsDir) {
    static const std::regex lose(R"(Level_(\d+)\.lose(\.[A-Za-z0-9_-]+)?\.json)");
    std::vector<int> levels = levelNumbersIn(levelsDir);
    std::vector<RecordedPlay> out;
    out.reserve(levels.size());
    for (int n : levels) out.push_back({n, "Level_" + std::to_string(n) + ".solve.json", true});
    std::vector<std::string> names = namesIn(levelsDir);
    // Puts the wrong plays of one level in a fixed order, whatever order the directory gave.
    std::sort(names.begin(), names.end());
    for (auto& f : names) {
        std::smatch m;
        if (!std::regex_match(f, m, lose)) continue;
        int n = std::stoi(m[1].str());
        // A wrong play of a level that is not there is still listed: its test says so.
        out.push_back({n, f, false});
    }
    // Stability matters: the solutions were added first and so stay ahead. Level 2 may give
    // Level_2.solve.json, Level_2.lose.a.json, Level_2.lose.json.
    std::stable_sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.level < b.level; });
    return out;
}

std::vector<RecordedPlay> recordedPlaysOf(int level) {
    std::vector<RecordedPlay> out;
    for (auto& p : recordedPlaysIn(fr::Resources::fullPath("levels")))
        if (p.level == level) out.push_back(p);
    return out;
}

bool playEndOf(const RecordedPlay& play, const fr::Json& doc, PlayEnd& end, std::string& why) {
    if (play.solution) {
        end = PlayEnd::Win;
        return true;
    }
    // Set before the checks, so it is the answer for a missing key and also what end holds when
    // false is returned.
    end = PlayEnd::NoWin;
    if (!doc.is_object() || !doc.contains("expect")) return true;
    const fr::Json& e = doc["expect"];
    // Win is left out, so a wrong play that expects "win" is refused.
    for (PlayEnd k : {PlayEnd::Lose, PlayEnd::Fail, PlayEnd::NoWin})
        if (e.is_string() && e.get<std::string>() == playEndName(k)) {
            end = k;
            return true;
        }
    why = play.file + ": \"expect\" must be \"lose\", \"fail\" or \"nowin\", not " + e.dump();
    return false;
}

}  // namespace game
