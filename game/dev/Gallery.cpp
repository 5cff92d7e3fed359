// --gallery DIR: writes every level's before, after and lose poses as PNG
// files (Level_N_before.png, ...) so the art can be reviewed without playing.
#include <filesystem>

#include "engine/core/App.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Pixels.hpp"
#include "game/core/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/dev/LevelFiles.hpp"

namespace game {

FR_OPTION("--gallery", "DIR", "write every level's before, after and lose poses as PNGs");

namespace {

class Gallery : public fr::Component {
public:
    std::string dir;
    void Start() override { StartCoroutine(run()); }

private:
    static fr::Routine frames(int n) {
        for (int i = 0; i < n; ++i) co_await fr::NextFrame{};
    }
    void shot(int level, const char* pose) {
        auto pixels = fr::render::ReadPixels(nullptr);
        std::string path = dir + "/Level_" + std::to_string(level) + "_" + pose + ".png";
        if (pixels.empty()) { fr::log::err("gallery: nothing was drawn for ", path); return; }
        if (fr::render::WritePng(path, pixels)) fr::log::info("gallery: ", path);
    }
    fr::Routine run() {
        co_await frames(2);
        for (int n : levelNumbersOnDisk()) {
            auto* gc = GameController::instance;
            if (!gc) break;
            gc->LoadLevel(n);
            if (gc->Main) gc->Main->SetActive(false);
            co_await frames(20);
            Level* lv = gc->currentLevel;
            if (!lv) continue;  // the loader logged why
            co_await fr::EndOfFrame{};
            shot(n, "before");
            if (TutorialManager::instance) TutorialManager::instance->Hidetutorial();
            lv->ShowPoseAfterForCapture();
            lv->HideHint();
            co_await frames(45);
            co_await fr::EndOfFrame{};
            shot(n, "after");
            gc->LoadLevel(n);
            co_await frames(3);
            if ((lv = gc->currentLevel)) {
                if (TutorialManager::instance) TutorialManager::instance->Hidetutorial();
                if (lv->poseBefor) lv->poseBefor->SetActive(false);
                if (lv->poseLose) lv->poseLose->SetActive(true);
                lv->HideHint();
            }
            co_await frames(3);
            co_await fr::EndOfFrame{};
            shot(n, "lose");
        }
        fr::app::quit();
    }
};

bool startGallery() {
    if (!fr::cli::args().has("--gallery")) return true;
    std::string dir = fr::cli::args().get("--gallery");
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        fr::log::err("--gallery: cannot create ", dir, ": ", ec.message());
        return false;
    }
    auto* go = fr::GameObject::Create("Gallery");
    go->DontDestroyOnLoad();
    go->AddComponent<Gallery>()->dir = dir;
    return true;
}
FR_SERVICE("gallery", 900, startGallery, nullptr, true);

}  // namespace
}  // namespace game
