#include "engine/core/Log.hpp"

#include <cstdio>
#include <mutex>

namespace fr::log {

namespace {
std::mutex g_mutex;
Sink g_sink;
}

void setSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void line(const std::string& text) {
    std::lock_guard lock(g_mutex);
    if (g_sink) { g_sink(text); return; }
    std::fprintf(stderr, "%s\n", text.c_str());
}

void error(const std::string& text) { line("error: " + text); }

}  // namespace fr::log
