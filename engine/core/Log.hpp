#pragma once
// The log: plain lines on standard error; error lines begin with "error: ".
// Control characters in a line are written as escapes (\n, \x1b), so
// every line of the log is one line.
#include <sstream>
#include <string>
#include <functional>

namespace fr::log {

void line(const std::string& text);
void error(const std::string& text);

// Trace lines (per-frame gestures and taps) are written only when verbose
// (`--verbose`); the default log keeps what a player or tester needs.
void setVerbose(bool on);
bool verbose();

// Tests capture the log through a sink; nullptr restores standard error.
using Sink = std::function<void(const std::string&)>;
void setSink(Sink sink);

template <typename... A>
std::string cat(const A&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
}
template <typename... A>
void info(const A&... parts) {
    line(cat(parts...));
}
template <typename... A>
void err(const A&... parts) {
    error(cat(parts...));
}
template <typename... A>
void debug(const A&... parts) {
    if (verbose()) line(cat(parts...));
}

}  // namespace fr::log
