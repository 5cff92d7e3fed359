/*
 * Hands one file or address to the desktop's opener as a child process. runOpener resolves the
 * chosen or default program to a full path, spawns it and leaves the reaping to a detached thread.
 * A program that cannot be found gives NoOpener before anything is spawned, and a spawn error
 * gives Failed.
 */
#include "engine/platform/DesktopOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

#include "engine/core/Engine.hpp"

extern char** environ;

namespace fr::platform {

namespace {
#ifdef __APPLE__
const char* const kDefaultOpener = "open";
#else
const char* const kDefaultOpener = "xdg-open";
#endif
// A setting: a test's stand-in stays through its reset, so a reset never
// brings back the desktop's real opener.
struct Opener {
    static constexpr bool kKeptOnReset = true;
    std::string program;
};
}  // namespace

void setOpenerProgram(const std::string& program) { Engine::state<Opener>().program = program; }

const std::string& openerProgram() {
    static const std::string fallback = kDefaultOpener;
    const std::string& chosen = Engine::state<Opener>().program;
    return chosen.empty() ? fallback : chosen;
}

std::string findProgram(const std::string& program) {
    if (program.empty()) return "";
    // A name with a slash is tested as it stands and skips the PATH search.
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0 ? program : "";
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/local/bin:/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty PATH entry is passed over, not taken as the working directory.
        if (dir.empty()) continue;
        std::string full = dir + "/" + program;
        if (::access(full.c_str(), X_OK) == 0) return full;
    }
    return "";
}

OpenResult runOpener(const std::string& argument, std::string* why) {
    const std::string program = findProgram(openerProgram());
    if (program.empty()) {
        if (why) *why = "no " + openerProgram() + " on this desktop";
        return OpenResult::NoOpener;
    }
    // argv needs writable char pointers, so both strings are copied; the copies outlive the spawn
    // call.
    std::string prog = program, arg = argument;
    char* argv[] = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // posix_spawn returns its error number, so rc goes to strerror and errno is not read.
    int rc = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        if (why) *why = "could not start " + program + ": " + std::strerror(rc);
        return OpenResult::Failed;
    }
    // The opener hands the file or page on and ends; reap it without holding up the frame.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt waitpid; without the retry the ended child would stay a zombie.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return OpenResult::Started;
}

}  // namespace fr::platform
