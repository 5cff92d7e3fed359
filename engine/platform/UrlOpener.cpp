#include "engine/platform/UrlOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "engine/core/App.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Http.hpp"

extern char** environ;

namespace fr::platform {

namespace {

std::function<bool(const std::string&)> g_handler;

bool spawnOpener(const std::string& url) {
#ifdef __APPLE__
    const char* program = "open";
#else
    const char* program = "xdg-open";
#endif
    std::string prog = program, arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log::err("cannot start ", program, " to open ", url);
        return false;
    }
    // Reap the opener when it exits; it hands the page to the browser and ends.
    std::thread([pid] { ::waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace

bool openUrl(const std::string& url) {
    if (!http::isWebAddress(url)) {
        log::err("refused to open \"", url, "\": only http and https addresses are opened");
        return false;
    }
    if (g_handler) return g_handler(url);
    if (app::headless()) {
        log::info("Open URL ", url);
        return true;
    }
    return spawnOpener(url);
}

void setUrlHandler(std::function<bool(const std::string&)> handler) { g_handler = std::move(handler); }

}  // namespace fr::platform
