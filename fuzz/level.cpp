// Level files: the bytes are levels/Level_1.json, loaded by the game
// controller with its snapshot copy, run for a few frames, drawn once by
// the headless renderer when it loaded, and unloaded.
#include "engine/render/Renderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "fuzz/FuzzSupport.hpp"

namespace {
std::string g_levelFile;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::isolate();
    g_levelFile = fuzz::dataCopy() + "/levels/Level_1.json";
    if (!fr::render::Renderer::get().start(true)) std::abort();
    std::atexit([] { fr::render::Renderer::get().stop(); });      // as the game stops it
    fr::World::get().removeModule(&fr::render::Renderer::get());  // drawn only when a level loaded
    fuzz::startGame(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    fuzz::writeFile(g_levelFile, data, size);
    fr::Resources::clearCache();
    auto* gc = fuzz::controller();
    gc->LoadLevel(1);
    fuzz::steps(2);
    if ((gc = game::GameController::instance) && gc->currentLevelPrefab) {
        fr::World::get().addModule(&fr::render::Renderer::get());
        fuzz::steps(1);
        fr::World::get().removeModule(&fr::render::Renderer::get());
    }
    if ((gc = game::GameController::instance)) gc->DestroyLevel();
    fuzz::steps(1);
    fr::render::finishPictures();  // no worker still drawing when the next input starts
    return 0;
}
