#include "engine/data/Resources.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/FieldCodec.hpp"
#include "engine/data/Loader.hpp"

namespace fr {

namespace {
// Set once from the command line (tests: per fixture); a reset keeps it.
struct DataDir {
    static constexpr bool kKeptOnReset = true;
    std::string dir = "assets";
};
// Files read, and files that failed with why: a broken prefab made many
// times is read and reported once.
struct Document {
    std::shared_ptr<const Json> json;
    std::size_t bytes;  // of its file
    std::uint64_t lastUsed;
};
struct Documents {
    std::map<std::string, Document> cache;
    std::size_t bytes = 0;
    std::uint64_t uses = 0;
    std::map<std::string, std::string> failed;
};
Documents& docs() { return Engine::state<Documents>(); }
std::string& dataDirectory() { return Engine::state<DataDir>().dir; }

// Caches a parsed file; over the budget the least recently used go (their
// users keep their own reference, and a later load reads the file again).
void keep(const std::string& file, const std::shared_ptr<const Json>& json, std::size_t bytes) {
    Documents& d = docs();
    d.cache[file] = Document{json, bytes, ++d.uses};
    d.bytes += bytes;
    while (d.bytes > Resources::kCachedFileBytes && d.cache.size() > 1) {
        auto oldest = d.cache.begin();
        for (auto i = d.cache.begin(); i != d.cache.end(); ++i)
            if (i->second.lastUsed < oldest->second.lastUsed) oldest = i;
        d.bytes -= std::min(d.bytes, oldest->second.bytes);
        d.cache.erase(oldest);
    }
}
}  // namespace

void Resources::setDataDir(const std::string& dir) {
    dataDirectory() = dir;
    clearCache();
}
const std::string& Resources::dataDir() { return dataDirectory(); }

std::string Resources::fullPath(const std::string& relative) {
    return (std::filesystem::path(dataDirectory()) / relative).string();
}

bool assetExists(const std::string& relative) {
    // Asset paths stay inside the data directory.
    std::filesystem::path p(relative);
    if (p.is_absolute()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(Resources::fullPath(relative), ec);
}

std::string Resources::fileOf(const std::string& resource) {
    std::string out = resource;
    auto slash = out.find('/');
    for (size_t i = 0; i < (slash == std::string::npos ? 0 : slash); ++i)
        out[i] = char(std::tolower(static_cast<unsigned char>(out[i])));
    return out + ".json";
}

std::shared_ptr<const Json> Resources::LoadFile(const std::string& file) {
    bool known = docs().failed.count(file) > 0;
    std::string error;
    auto doc = LoadFile(file, &error);
    if (!doc && !known) log::err(error);
    return doc;
}

std::shared_ptr<const Json> Resources::LoadFile(const std::string& file, std::string* error) {
    auto it = docs().cache.find(file);
    if (it != docs().cache.end()) {
        it->second.lastUsed = ++docs().uses;
        return it->second.json;
    }
    if (auto bad = docs().failed.find(file); bad != docs().failed.end()) {
        if (error) *error = bad->second;
        return nullptr;
    }
    auto failed = [&](const std::string& why) {
        docs().failed[file] = why;
        if (error) *error = why;
        return nullptr;
    };
    if (!assetExists(file)) return failed(file + ": file not found");
    std::ifstream in(fullPath(file), std::ios::binary);
    if (!in.is_open()) return failed(file + ": cannot be read");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        // Syntax errors, and numbers that do not fit a double ("1e400").
        return failed(file + ": not valid JSON (" + e.what() + ")");
    }
    auto shared = std::make_shared<const Json>(std::move(doc));
    keep(file, shared, text.size());
    return shared;
}

std::shared_ptr<const Json> Resources::Load(const std::string& resource) { return LoadFile(fileOf(resource)); }

void Resources::clearCache() {
    docs().cache.clear();
    docs().bytes = 0;
    docs().failed.clear();
}

GameObject* Resources::Instantiate(const std::string& resource, Transform* parent) {
    auto doc = Load(resource);
    if (!doc) return nullptr;
    return Loader::Instantiate(*doc, parent, fileOf(resource));
}

}  // namespace fr
