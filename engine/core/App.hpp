#pragma once
// The program around the world: run mode, services that start and stop with
// it, and the frame loop with its 60 fps target.
#include <functional>
#include <string>

namespace fr::app {

bool headless();
void setHeadless(bool h);

// A service starts after the command line is parsed and stops at exit, in
// order (lower first; stopped in reverse). A failed start is logged and the
// program goes on without it unless `required`.
struct Service {
    std::string name;
    int order = 100;
    std::function<bool()> start;
    std::function<void()> stop;
    bool required = false;
};
bool registerService(Service s);
bool startServices();
void stopServices();

// Runs frames until `frames` are done (negative: until quit). dt > 0 gives a
// fixed frame time, every frame stepped (repeatable runs); otherwise real
// time, paced to the target frame rate, and while nothing moves (no module
// busy, nothing drawn) the loop sleeps until an event or the next timer.
void run(long frames, double dt);
// A module that needs frames now (a tween running, a finger down, a body
// awake, a frame just drawn) says so here.
void addBusyCheck(std::function<bool()> busy);
// Waits up to `seconds` for an event of the platform (set by the event service).
void setEventWait(std::function<void(double seconds)> wait);
// The real-time loop's frame period in seconds, asked before each wait (set
// by the window's renderer; never less than the target frame rate's).
void setFramePace(std::function<double()> pace);
void quit();
bool quitting();
// The program's exit status (0 unless something sets it).
void setExitCode(int code);
int exitCode();

}  // namespace fr::app

#define FR_SERVICE_CAT2(a, b) a##b
#define FR_SERVICE_CAT(a, b) FR_SERVICE_CAT2(a, b)
#define FR_SERVICE(...)                                                        \
    [[maybe_unused]] static const bool FR_SERVICE_CAT(fr_service_, __LINE__) = \
        ::fr::app::registerService(::fr::app::Service{__VA_ARGS__})
