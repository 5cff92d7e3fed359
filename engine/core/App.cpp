#include "engine/core/App.hpp"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

namespace fr::app {

namespace {
// What the program sets up as it starts: the run mode, the services with the
// ones started, and what the frame loop asks before it sleeps. A test's reset
// keeps it, as it keeps the started services.
struct Program {
    static constexpr bool kKeptOnReset = true;
    bool headless = false;
    std::vector<Service> services;
    std::vector<Service*> started;
    std::vector<std::function<bool()>> busyChecks;
    std::function<void(double)> eventWait;
    std::function<double()> pace;  // who sets the real-time loop's pace
};
Program& program() { return Engine::state<Program>(); }

// Whether the run is to end, and how: each test's run starts over.
struct RunEnd {
    bool quit = false;
    int exitCode = 0;
};
RunEnd& runEnd() { return Engine::state<RunEnd>(); }

// How long the loop may sleep after a frame: 0 while anything needs frames;
// else until the next timer, at most a tenth of a second (the longest frame
// time the loop steps, so no game time is lost).
double idleFor() {
    if (!program().eventWait) return 0;
    for (auto& busy : program().busyChecks)
        if (busy()) return 0;
    return std::min(0.1, World::get().nextRoutineWait());
}
}  // namespace

void addBusyCheck(std::function<bool()> busy) { program().busyChecks.push_back(std::move(busy)); }
void setEventWait(std::function<void(double)> wait) { program().eventWait = std::move(wait); }
void setFramePace(std::function<double()> pace) { program().pace = std::move(pace); }

bool headless() { return program().headless; }
void setHeadless(bool h) { program().headless = h; }

bool registerService(Service s) {
    program().services.push_back(std::move(s));
    return true;
}

bool startServices() {
    auto& list = program().services;
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& s : list) {
        bool ok = !s.start || s.start();
        if (ok) {
            program().started.push_back(&s);
        } else {
            log::err("service ", s.name, " did not start");
            if (s.required) return false;
        }
    }
    return true;
}

void stopServices() {
    auto& started = program().started;
    for (auto it = started.rbegin(); it != started.rend(); ++it)
        if ((*it)->stop) (*it)->stop();
    started.clear();
}

void quit() { runEnd().quit = true; }
void setExitCode(int code) { runEnd().exitCode = code; }
int exitCode() { return runEnd().exitCode; }
bool quitting() { return runEnd().quit; }

void run(long frames, double dt) {
    using clock = std::chrono::steady_clock;
    const double full = 1.0 / Time::targetFrameRate;
    const auto target = std::chrono::duration<double>(full);
    auto last = clock::now();
    for (long n = 0; (frames < 0 || n < frames) && !quitting(); ++n) {
        auto begin = clock::now();
        double step = dt;
        if (step <= 0) {
            step = std::chrono::duration<double>(begin - last).count();
            step = std::clamp(step, 0.0, 0.1);  // a hitch must not tunnel physics
            if (n == 0) step = 1.0 / Time::targetFrameRate;
        }
        last = begin;
        World::get().step(float(step));
        if (dt > 0) continue;
        const Program& prog = program();
        const double period = prog.pace && prog.eventWait ? std::max(full, prog.pace()) : full;
        if (double idle = std::max(idleFor(), period); idle > full) {
            // A wait past the frame's own time, in one sleep: it ends early
            // on any event, and the frame after it still keeps the target rate.
            prog.eventWait(idle - std::chrono::duration<double>(clock::now() - begin).count());
        }
        std::this_thread::sleep_until(begin + target);
    }
}

}  // namespace fr::app
