// Input scripts (--input FILE): the bytes are the script, read from a file
// and played for up to two seconds on a level of the running game.
#include "engine/input/ScriptedInput.hpp"
#include "fuzz/FuzzSupport.hpp"

namespace {
std::string g_script;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::isolate();
    fuzz::dataCopy();
    g_script = fuzz::path("script.json");
    fuzz::startGame(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::writeFile(g_script, data, size);
    auto& script = fr::ScriptedInput::instance();
    if (!script.loadFile(g_script)) return 0;
    fuzz::controller()->LoadLevel(1);
    script.play();
    for (int i = 0; i < 120 && !script.isFinished(); ++i) fuzz::steps(1);
    script.stop();
    fuzz::steps(1);
    return 0;
}
