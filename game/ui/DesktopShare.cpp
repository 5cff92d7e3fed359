#include "game/ui/DesktopShare.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/App.hpp"
#include "engine/core/Log.hpp"

extern char** environ;

namespace game {

bool OpenShareSheet(const ShareRequest& r) {
    if (fr::app::headless()) {
        fr::log::info("share sheet opened with \"", r.file, "\" (title \"", r.title, "\", subject \"", r.subject,
                      "\", text \"", r.text, "\")");
        return true;
    }
    // The desktop opener takes a file and nothing else; the texts go to the log.
    std::string prog = "xdg-open";
    std::vector<char*> argv{prog.data(), const_cast<char*>(r.file.c_str()), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        fr::log::err("share: could not start xdg-open for \"", r.file, "\": ", std::strerror(rc));
        return false;
    }
    fr::log::info("share sheet opened with \"", r.file, "\" (title \"", r.title, "\", subject \"", r.subject,
                  "\", text \"", r.text, "\")");
    // Reaps the opener without holding up the frame.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

}  // namespace game
