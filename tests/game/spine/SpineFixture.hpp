#pragma once
// The real GamePlay scene in a fresh world with a private save directory:
// canvases laid out every frame, input fed by scripted input.
#include "engine/core/Module.hpp"
#include "engine/data/Loader.hpp"
#include "engine/data/Resources.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/platform/RemoteConfig.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "tests/engine/core/CoreTest.hpp"

namespace spinetest {

// Lays canvases out as the renderer does before every frame.
struct LayoutModule : fr::Module {
    void beginFrame() override { fr::Canvas::LayoutAll(); }
};

class SpineTest : public frtest::PrefsTest {
protected:
    void SetUp() override {
        frtest::PrefsTest::SetUp();
        fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
        fr::Screen::setSize(720, 1280);
        static LayoutModule layout;
        fr::World::get().addModule(&layout);
        fr::World::get().addModule(fr::Input::module());
        fr::ScriptedInput::instance().stop();
        game::GameController::firstOpen = true;
        game::GameController::isReloadLevel = false;
        game::GameController::isClickNextLevel = false;
        game::GameController::playBeforeLastLevel = false;
        fr::World::get().setSceneBuilder(fr::Loader::BuildNamedScene);
        // The scene's services fetch their configuration: from no address, never the deployed one.
        fr::remote::setConfig(fr::remote::makeHttpRemoteConfig(""));
    }
    void TearDown() override {
        fr::remote::setConfig(nullptr);
        fr::ScriptedInput::instance().stop();
        frtest::PrefsTest::TearDown();
    }
    // Builds the scene with `level` stored as current and runs its first frames.
    void start(int level) {
        game::SectionSettings::SetCurrentLevel(level);
        ASSERT_TRUE(fr::World::get().LoadSceneNow("GamePlay"));
        frtest::steps(5);
    }
    void play(const std::string& json) {
        auto& s = fr::ScriptedInput::instance();
        ASSERT_TRUE(s.load(fr::Json::parse(json)));
        s.play();
    }
    // Runs frames until the script is done, then `extra` more.
    void playOut(int extra = 5) {
        for (int i = 0; i < 60 * 20 && !fr::ScriptedInput::instance().isFinished(); ++i) frtest::steps(1);
        frtest::steps(extra);
    }
    // Replaces whatever the scene loaded by a level built from `json`.
    game::Level* useLevel(const std::string& json) {
        auto& c = gc();
        c.DestroyLevel();
        c.currentLevelPrefab = fr::Loader::Instantiate(fr::Json::parse(json), c.levelParent, "test level");
        c.currentLevel = c.currentLevelPrefab ? c.currentLevelPrefab->GetComponent<game::Level>() : nullptr;
        frtest::steps(2);
        return c.currentLevel;
    }
    static game::GameController& gc() { return *game::GameController::instance; }
};

}  // namespace spinetest
