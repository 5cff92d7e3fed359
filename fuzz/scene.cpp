// Scene and prefab files: bytes holding {"objects": [...]} are built as a
// scene (scenes/Fuzz.json), anything else is instantiated as a prefab
// (prefabs/Fuzz.json); either runs a few frames in a fresh world.
#include <cstring>

#include "fuzz/FuzzSupport.hpp"

namespace {
std::string g_data;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::isolate();
    g_data = fuzz::dataCopy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fr::World::reset();
    fr::Resources::clearCache();
    bool scene = std::string_view(reinterpret_cast<const char*>(data), size).find("\"objects\"") != std::string_view::npos;
    if (scene) {
        fuzz::writeFile(g_data + "/scenes/Fuzz.json", data, size);
        fr::Loader::BuildNamedScene("Fuzz");
    } else {
        fuzz::writeFile(g_data + "/prefabs/Fuzz.json", data, size);
        fr::Resources::Instantiate("Prefabs/Fuzz");
    }
    fuzz::steps(2);
    fr::World::reset();
    return 0;
}
