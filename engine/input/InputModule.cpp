// The input service: receives SDL events from the platform pump, advances
// scripted input and the pinch emulation, and applies the frame's input
// state in beginFrame, after the render module has pumped the events.
#include "engine/core/App.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Module.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/PinchEmulation.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/platform/Events.hpp"

FR_OPTION("--input", "FILE", "play a scripted input file");

namespace fr {

namespace {

class InputModule : public Module {
public:
    void beginFrame() override {
        Input::startFrame();
        ScriptedInput::instance().update(Time::time());
        Input::applyQueued();
        PinchEmulation::update();
        Input::applyQueued();
    }
};

InputModule& inputModule() {
    static InputModule m;
    return m;
}

int g_listener = -1;

bool startInput() {
    g_listener = events::addListener([](const SDL_Event& e) { Input::handleEvent(e); });
    World::get().addModule(&inputModule());
    // A finger down (a drag, a hold) or a script to play needs every frame.
    static const bool busyCheck = [] {
        app::addBusyCheck([] { return Input::touchCount() > 0 || Input::GetMouseButton(0) || cli::args().has("--input"); });
        return true;
    }();
    (void)busyCheck;
    if (cli::args().has("--input")) {
        // A bad script is logged and the game runs on without it.
        if (ScriptedInput::instance().loadFile(cli::args().get("--input"))) ScriptedInput::instance().play(0);
    }
    return true;
}

void stopInput() {
    if (g_listener >= 0) events::removeListener(g_listener);
    g_listener = -1;
    World::get().removeModule(&inputModule());
}

}  // namespace

Module* Input::module() { return &inputModule(); }

// After the render service (order 100), whose module pumps the SDL events.
FR_SERVICE("input", 200, startInput, stopInput);

}  // namespace fr
