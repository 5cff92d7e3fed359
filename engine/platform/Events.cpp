#include "engine/platform/Events.hpp"

#include <SDL.h>

#include <utility>

#include "engine/core/App.hpp"
#include "engine/core/Engine.hpp"
#include <vector>

namespace fr::events {

namespace {
struct Entry {
    int id;
    Listener fn;
};
// The services' listeners, added as they start: a reset keeps them.
struct Listeners {
    static constexpr bool kKeptOnReset = true;
    std::vector<Entry> list;
    int next = 1;
};
std::vector<Entry>& listeners() { return Engine::state<Listeners>().list; }
}  // namespace

int addListener(Listener l) {
    int id = Engine::state<Listeners>().next++;
    listeners().push_back({id, std::move(l)});
    return id;
}

void removeListener(int id) {
    auto& v = listeners();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->id == id) {
            v.erase(it);
            return;
        }
}

namespace {
// The frame loop's idle sleep: the next event ends it.
[[maybe_unused]] const bool g_waitSet = [] {
    app::setEventWait([](double seconds) {
        if (SDL_WasInit(SDL_INIT_EVENTS) == 0 || seconds <= 0) return;
        SDL_WaitEventTimeout(nullptr, int(seconds * 1000));
    });
    return true;
}();
}  // namespace

void poll() {
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Copy: a listener may add or remove listeners while we deliver.
        auto current = listeners();
        for (auto& entry : current) entry.fn(e);
    }
}

}  // namespace fr::events
