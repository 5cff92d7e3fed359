#include "engine/core/Log.hpp"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace fr::log {

namespace {
// The log is not the engine's state: the engine itself, its shutdown and
// static destructors write to it after every state is gone.
std::mutex g_mutex;
Sink g_sink;
std::atomic<bool> g_verbose{false};

// The control character at text[i] and the bytes it takes: ASCII C0 and
// DEL, and the C1 controls (U+0080..U+009F) in their UTF-8 form. -1 if none.
int controlAt(const std::string& text, size_t i, size_t& bytes) {
    auto c = static_cast<unsigned char>(text[i]);
    bytes = 1;
    if (c < 0x20 || c == 0x7f) return c;
    if (c == 0xc2 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xe0) == 0x80) {
        bytes = 2;
        return static_cast<unsigned char>(text[i + 1]);
    }
    return -1;
}

// Control characters come out as escapes (\n, \x1b, \u009b): a value from
// a file or a server can never start a line of its own or steer the terminal.
std::string escaped(const std::string& text) {
    std::string out;
    size_t bytes = 1, copied = 0;
    for (size_t i = 0; i < text.size(); i += bytes) {
        int code = controlAt(text, i, bytes);
        if (code < 0) continue;
        out.append(text, copied, i - copied);
        copied = i + bytes;
        static const char* const kHex = "0123456789abcdef";
        if (code == '\n') out += "\\n";
        else if (code == '\r') out += "\\r";
        else if (code == '\t') out += "\\t";
        else out += std::string(code >= 0x80 ? "\\u00" : "\\x") + kHex[code >> 4] + kHex[code & 15];
    }
    if (copied == 0) return text;
    out.append(text, copied, std::string::npos);
    return out;
}
}  // namespace

void setVerbose(bool on) { g_verbose = on; }
bool verbose() { return g_verbose; }

void setSink(Sink sink) {
    std::lock_guard lock(g_mutex);
    g_sink = std::move(sink);
}

void line(const std::string& text) {
    std::string safe = escaped(text);
    std::lock_guard lock(g_mutex);
    if (g_sink) {
        g_sink(safe);
        return;
    }
    std::fprintf(stderr, "%s\n", safe.c_str());
}

void error(const std::string& text) { line("error: " + text); }

}  // namespace fr::log
