// --gallery DIR: writes every level's before, after and lose poses as PNG
// files (Level_N_before.png, ...) so the art can be reviewed without playing,
// and Level_N_win.png in the frame its recorded solution wins.
#include <filesystem>

#include "engine/core/App.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Resources.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/render/Pixels.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/dev/LevelFiles.hpp"

namespace game {

FR_OPTION("--gallery", "DIR", "write every level's before, after and lose poses and its winning frame as PNGs");

namespace {

constexpr double kSettle = 1.0;  // seconds between loading and the solution's clock
constexpr double kWinWait = 60;  // game seconds a solution has to win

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
        if (pixels.empty()) {
            fr::log::err("gallery: nothing was drawn for ", path);
            return;
        }
        if (fr::render::WritePng(path, pixels)) fr::log::info("gallery: ", path);
    }
    static fr::Routine seconds(double s) {
        double until = fr::Time::time() + s;
        while (fr::Time::time() < until) co_await fr::NextFrame{};
    }
    // A fresh GamePlay scene showing level n, as a player starting it sees it:
    // nothing of an earlier level's outcome (flags, pending popups) is left.
    static fr::Routine freshScene(int n) {
        SectionSettings::SetCurrentLevel(n);
        GameController::firstOpen = true;
        fr::World::get().LoadScene("GamePlay");
        co_await frames(2);
    }
    // Plays the level's recorded solution from a fresh load and shoots the
    // frame in which the controller's win starts.
    fr::Routine winShot(int n) {
        auto* gc = GameController::instance;
        std::string file = "levels/Level_" + std::to_string(n) + ".solve.json";
        auto doc = fr::Resources::LoadFile(file);
        auto& script = fr::ScriptedInput::instance();
        if (!gc || !doc || !script.load(*doc, file)) co_return;  // the loader logged why
        gc->LoadLevel(n);
        if (gc->Main) gc->Main->SetActive(false);
        co_await seconds(kSettle);  // as the autoplay starts a solution
        script.play();
        double until = fr::Time::time() + kWinWait;
        for (;;) {
            co_await fr::NextFrame{};
            co_await fr::EndOfFrame{};
            if ((gc = GameController::instance) && gc->isWin) {
                shot(n, "win");
                break;
            }
            if (!gc || gc->isLose || gc->isFalse || fr::Time::time() > until || script.failed()) {
                fr::log::err("gallery: Level_", n, ": the recorded solution did not win; no win shot");
                break;
            }
        }
        script.stop();
    }
    fr::Routine run() {
        co_await frames(2);
        // Each level starts from a fresh scene as the stored current level;
        // the player's own is put back at the end.
        int current = SectionSettings::CurrentLevel();
        for (int n : levelNumbersOnDisk()) {
            co_await freshScene(n);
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
            co_await winShot(n);
        }
        SectionSettings::SetCurrentLevel(current);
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
