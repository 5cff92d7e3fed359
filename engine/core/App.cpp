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
bool g_headless = false;
bool g_quit = false;
int g_exitCode = 0;
std::vector<Service>& services() {
    static std::vector<Service> s;
    return s;
}
std::vector<Service*> g_started;
std::vector<std::function<bool()>>& busyChecks() {
    static std::vector<std::function<bool()>> v;
    return v;
}
std::function<void(double)> g_eventWait;
// Who sets the real-time loop's pace; kept from start to shutdown.
struct FramePaceHook {
    static constexpr bool kKeptOnReset = true;
    std::function<double()> pace;
};

// How long the loop may sleep after a frame: 0 while anything needs frames;
// else until the next timer, at most a tenth of a second (the longest frame
// time the loop steps, so no game time is lost).
double idleFor() {
    if (!g_eventWait) return 0;
    for (auto& busy : busyChecks())
        if (busy()) return 0;
    return std::min(0.1, World::get().nextRoutineWait());
}
}  // namespace

void addBusyCheck(std::function<bool()> busy) { busyChecks().push_back(std::move(busy)); }
void setEventWait(std::function<void(double)> wait) { g_eventWait = std::move(wait); }
void setFramePace(std::function<double()> pace) { Engine::state<FramePaceHook>().pace = std::move(pace); }

bool headless() { return g_headless; }
void setHeadless(bool h) { g_headless = h; }

bool registerService(Service s) {
    services().push_back(std::move(s));
    return true;
}

bool startServices() {
    auto& list = services();
    std::stable_sort(list.begin(), list.end(), [](auto& a, auto& b) { return a.order < b.order; });
    for (auto& s : list) {
        bool ok = !s.start || s.start();
        if (ok) {
            g_started.push_back(&s);
        } else {
            log::err("service ", s.name, " did not start");
            if (s.required) return false;
        }
    }
    return true;
}

void stopServices() {
    for (auto it = g_started.rbegin(); it != g_started.rend(); ++it)
        if ((*it)->stop) (*it)->stop();
    g_started.clear();
}

void quit() { g_quit = true; }
void setExitCode(int code) { g_exitCode = code; }
int exitCode() { return g_exitCode; }
bool quitting() { return g_quit; }

void run(long frames, double dt) {
    using clock = std::chrono::steady_clock;
    const double full = 1.0 / Time::targetFrameRate;
    const auto target = std::chrono::duration<double>(full);
    auto last = clock::now();
    for (long n = 0; (frames < 0 || n < frames) && !g_quit; ++n) {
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
        const auto& pace = Engine::state<FramePaceHook>().pace;
        const double period = pace && g_eventWait ? std::max(full, pace()) : full;
        if (double idle = std::max(idleFor(), period); idle > full) {
            // A wait past the frame's own time, in one sleep: it ends early
            // on any event, and the frame after it still keeps the target rate.
            g_eventWait(idle - std::chrono::duration<double>(clock::now() - begin).count());
        }
        std::this_thread::sleep_until(begin + target);
    }
}

}  // namespace fr::app
