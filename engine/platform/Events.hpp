#pragma once
// The one place SDL events are read. The render service calls poll() once per
// frame (in beginFrame); every listener (window handling, input) sees every
// event in arrival order.
#include <functional>

union SDL_Event;

namespace fr::events {

using Listener = std::function<void(const SDL_Event&)>;

// Returns an id for removeListener.
int addListener(Listener l);
void removeListener(int id);

// Pumps SDL's queue and hands each event to the listeners. Does nothing
// before SDL's event subsystem is up.
void poll();

}  // namespace fr::events
