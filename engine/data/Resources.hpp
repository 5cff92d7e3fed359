#pragma once
// Data files by resource path: "Levels/Level_2" is levels/Level_2.json under
// the data directory (the first segment in lower case). Parsed files are
// cached, the most recently used up to a budget; a file that is missing or
// not valid JSON (numbers too large for a double included) logs one error
// line, once.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/data/Json.hpp"

namespace fr {

class Resources {
public:
    static void setDataDir(const std::string& dir);
    static const std::string& dataDir();
    // Absolute path of a file under the data directory.
    static std::string fullPath(const std::string& relative);
    // "Levels/Level_2" -> "levels/Level_2.json"
    static std::string fileOf(const std::string& resource);

    // The parsed file, or nullptr (after one logged error).
    static std::shared_ptr<const Json> Load(const std::string& resource);
    static std::shared_ptr<const Json> LoadFile(const std::string& relativeFile);
    // The same without logging: on failure `error` says why (file named).
    static std::shared_ptr<const Json> LoadFile(const std::string& relativeFile, std::string* error);
    static void clearCache();
    // Bytes of file text whose parsed documents stay cached: the scene and
    // prefabs made again and again, and the last few levels, not every level
    // of a long session.
    static constexpr std::size_t kCachedFileBytes = std::size_t(192) << 10;

    // Builds the resource's object tree under `parent`; nullptr on failure.
    static GameObject* Instantiate(const std::string& resource, Transform* parent = nullptr);
};

}  // namespace fr
