#include "engine/platform/ShareSheet.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/platform/Installed.hpp"
#include "engine/core/App.hpp"
#include "engine/core/Log.hpp"

extern char** environ;

namespace fr::share {

namespace {

void logShare(const Request& r) {
    log::info("share sheet opened with \"", r.file, "\" (title \"", r.title, "\", subject \"", r.subject,
              "\", text \"", r.text, "\")");
}

// The desktop has no share sheet: the opener shows the file, the texts go to the log.
class DesktopShareSheet : public ShareSheet {
public:
    bool open(const Request& r) override {
        if (app::headless()) {
            logShare(r);
            return true;
        }
        std::string prog = "xdg-open";
        std::vector<char*> argv{prog.data(), const_cast<char*>(r.file.c_str()), nullptr};
        pid_t pid = 0;
        int rc = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ);
        if (rc != 0) {
            log::err("share: could not start xdg-open for \"", r.file, "\": ", std::strerror(rc));
            return false;
        }
        logShare(r);
        // Reaps the opener without holding up the frame.
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
        return true;
    }
};


}  // namespace

ShareSheet& sheet() {
    if (!installed<ShareSheet>()) installed<ShareSheet>() = std::make_unique<DesktopShareSheet>();
    return *installed<ShareSheet>();
}

void setSheet(std::unique_ptr<ShareSheet> s) { installed<ShareSheet>() = std::move(s); }

}  // namespace fr::share
