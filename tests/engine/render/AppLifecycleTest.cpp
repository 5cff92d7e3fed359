// The phone's app events reach the scene as pauses, and the progress set
// before them is on disk when they return.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/App.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/Events.hpp"
#include "engine/platform/Prefs.hpp"
#include "tests/engine/render/RenderFixture.hpp"

namespace fr {
namespace {

// Records each pause call in order. The test must set seen before the first event, as the handler
// dereferences it unchecked.
struct PauseLog : Component {
    std::vector<bool>* seen = nullptr;
    void OnApplicationPause(bool paused) override { seen->push_back(paused); }
};

class AppLifecycle : public test::RenderTest {};

TEST_F(AppLifecycle, BackgroundPausesAndWritesTheProgressForegroundResumesTerminatingQuits) {
    // A writable array, because mkdtemp replaces the XXXXXX in place.
    char dir[] = "/tmp/fennrig-lifecycle-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    Prefs::open(dir);
    std::vector<bool> seen;
    auto* log = GameObject::Create("Listener")->AddComponent<PauseLog>();
    log->seen = &seen;
    World::get().step(1.0f / 60);  // awakens the listener

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Pushes and polls in one call, so the event has been handled by the time send returns and the
    // checks can follow directly.
    const auto send = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
        events::poll();
    };
    // Reads the file itself instead of asking Prefs, whose values in memory would hide a missing
    // write. No file gives an empty string, which fails the find.
    const auto onDisk = [&] {
        std::ifstream in(std::string(dir) + "/prefs.json");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };

    Prefs::SetInt("LastLevelKey", 7);
    send(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_NE(onDisk().find(R"("LastLevelKey": 7)"), std::string::npos) << onDisk();
    send(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_FALSE(app::quitting());

    Prefs::SetInt("LastLevelKey", 8);
    send(SDL_APP_TERMINATING);
    EXPECT_NE(onDisk().find(R"("LastLevelKey": 8)"), std::string::npos) << onDisk();
    // Terminating adds one more pause with no resume after it.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(app::quitting());

    // Closed before the directory is removed, so the store has nothing left to write there.
    Prefs::close();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fr
