#include "engine/platform/ShareSheet.hpp"

#include "engine/platform/Installed.hpp"
#include "engine/core/App.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/DesktopOpener.hpp"

namespace fr::share {

namespace {

void logShare(const Request& r) {
    log::info("share sheet opened with \"", r.file, "\" (title \"", r.title, "\", subject \"", r.subject, "\", text \"", r.text,
              "\")");
}

// The desktop has no share sheet: the opener shows the file (an image
// viewer), the texts go to the log. A desktop without an opener keeps the
// file where it was written, which the game tells the player.
class DesktopShareSheet : public ShareSheet {
public:
    bool open(const Request& r) override {
        if (app::headless()) {
            logShare(r);
            return true;
        }
        std::string why;
        switch (platform::runOpener(r.file, &why)) {
            case platform::OpenResult::Started:
                logShare(r);
                return true;
            case platform::OpenResult::NoOpener:
                log::info("share: ", why, "; the snapshot stays at \"", r.file, "\"");
                return false;
            case platform::OpenResult::Failed:
                log::err("share: ", why);
                return false;
        }
        return false;
    }
};

}  // namespace

ShareSheet& sheet() {
    if (!installed<ShareSheet>()) installed<ShareSheet>() = std::make_unique<DesktopShareSheet>();
    return *installed<ShareSheet>();
}

void setSheet(std::unique_ptr<ShareSheet> s) { installed<ShareSheet>() = std::move(s); }

}  // namespace fr::share
