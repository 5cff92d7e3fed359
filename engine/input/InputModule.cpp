// The input service: receives SDL events from the platform pump, advances
// scripted input and the pinch emulation, and applies the frame's input
// state in beginFrame, after the render module has pumped the events. With
// --record it also records the frame's input and writes it when the run ends.
#include <unistd.h>

#include <filesystem>

#include "engine/core/App.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Module.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/InputRecorder.hpp"
#include "engine/input/PinchEmulation.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/platform/Events.hpp"

FR_OPTION("--input", "FILE", "play a scripted input file");
FR_OPTION("--record", "FILE", "record this play as a scripted input file, written when the game ends");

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
        InputRecorder::instance().sample(Time::time());
    }
};

// The running service: it stays while tests reset the engine.
struct InputService {
    static constexpr bool kKeptOnReset = true;
    InputModule module;
    int listener = -1;
    std::string recordFile;  // --record, written at the end
};
InputService& service() { return Engine::state<InputService>(); }
InputModule& inputModule() { return service().module; }

bool startInput() {
    service().listener = events::addListener([](const SDL_Event& e) { Input::handleEvent(e); });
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
    if (service().listener >= 0) events::removeListener(service().listener);
    service().listener = -1;
    World::get().removeModule(&inputModule());
}

bool startRecording() {
    if (!cli::args().has("--record")) return true;
    std::string& file = service().recordFile;
    file = cli::args().get("--record");
    // Find out now, not after the play, that the file cannot be written.
    std::filesystem::path dir = std::filesystem::path(file).parent_path();
    if (dir.empty()) dir = ".";
    std::error_code ec;
    if (file.empty() || std::filesystem::is_directory(file, ec) || !std::filesystem::is_directory(dir, ec) ||
        ::access(dir.c_str(), W_OK) != 0) {
        log::err("--record: cannot write a recording to \"", file, "\"");
        file.clear();
        return false;
    }
    // Times from 0, as --input plays them.
    InputRecorder::instance().start(0);
    return true;
}

void stopRecording() {
    std::string& file = service().recordFile;
    if (file.empty()) return;
    auto& rec = InputRecorder::instance();
    rec.stop();
    // A run that never got to its first frame leaves an earlier file alone.
    if (rec.framesSampled() == 0) log::info("record: nothing was played; ", file, " is left as it was");
    else if (rec.write(file)) log::info("record: wrote ", file);
    file.clear();
}

}  // namespace

Module* Input::module() { return &inputModule(); }

// After the render service (order 100), whose module pumps the SDL events.
FR_SERVICE("input", 200, startInput, stopInput);
// Required: a play recorded into a file that cannot be written would be lost.
FR_SERVICE("record", 210, startRecording, stopRecording, true);

}  // namespace fr
