#pragma once
// The desktop's share sheet: hands a file to the desktop opener (xdg-open)
// through an argument vector, never a shell. Headless runs only log it.
#include <string>

namespace game {

struct ShareRequest {
    std::string file;     // absolute path
    std::string subject;
    std::string text;
    std::string title;
};

// True when the opener was started (or, headless, the share was logged).
bool OpenShareSheet(const ShareRequest& request);

}  // namespace game
