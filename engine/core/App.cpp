#include "engine/core/App.hpp"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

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
}  // namespace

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
    const auto target = std::chrono::duration<double>(1.0 / Time::targetFrameRate);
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
        if (dt <= 0) std::this_thread::sleep_until(begin + target);
    }
}

}  // namespace fr::app
