#include "engine/platform/Deploy.hpp"

#include <mutex>

#include "engine/core/Log.hpp"
#include "engine/data/Resources.hpp"

namespace fr::deploy {

namespace {
constexpr const char* kFile = "config/deploy.json";
std::mutex g_mutex;
std::shared_ptr<const Json> g_doc;
bool g_loaded = false;
}  // namespace

std::string get(const std::string& path, const std::string& def) {
    std::lock_guard lock(g_mutex);
    if (!g_loaded) {
        g_loaded = true;
        std::string error;
        g_doc = Resources::LoadFile(kFile, &error);
        if (!g_doc) log::err(error);
        else if (!g_doc->is_object()) {
            log::err(kFile, ": expected a JSON object of settings");
            g_doc.reset();
        }
    }
    if (!g_doc) return def;
    const Json* node = g_doc.get();
    size_t start = 0;
    while (true) {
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
    std::lock_guard lock(g_mutex);
    g_loaded = false;
    g_doc.reset();
}

}  // namespace fr::deploy
