/*
 * Answers dotted-path lookups from one JSON document that is parsed at the first get and kept in
 * engine state. One mutex covers both the loading and the walk through the document, so a reload
 * cannot drop it while a get is reading.
 */
#include "engine/platform/Deploy.hpp"

#include <mutex>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Resources.hpp"

namespace fr::deploy {

namespace {
constexpr const char* kFile = "config/deploy.json";
// Read on first use from the data directory; a reset reads it again.
struct Settings {
    std::mutex mutex;
    std::shared_ptr<const Json> doc;
    bool loaded = false;
};
}  // namespace

std::string get(const std::string& path, const std::string& def) {
    Settings& settings = Engine::state<Settings>();
    std::lock_guard lock(settings.mutex);
    if (!settings.loaded) {
        // Set before the load, so a missing or malformed file is logged once and later calls
        // return def until reload clears the flag.
        settings.loaded = true;
        std::string error;
        settings.doc = Resources::LoadFile(kFile, &error);
        if (!settings.doc) log::err(error);
        else if (!settings.doc->is_object()) {
            log::err(kFile, ": expected a JSON object of settings");
            settings.doc.reset();
        }
    }
    if (!settings.doc) return def;
    const Json* node = settings.doc.get();
    size_t start = 0;
    while (true) {
        // For "ads.bannerUnit" the first pass takes "ads" and sets start to 4; the second finds no
        // dot and takes the rest.
        size_t dot = path.find('.', start);
        std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!node->is_object() || !node->contains(key)) return def;
        node = &(*node)[key];
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return node->is_string() ? node->get<std::string>() : def;
}

void reload() {
    Settings& settings = Engine::state<Settings>();
    std::lock_guard lock(settings.mutex);
    settings.loaded = false;
    settings.doc.reset();
}

}  // namespace fr::deploy
