#pragma once
// Opens a web page in the desktop's browser. Only http and https addresses
// are opened, and the address goes to the opener program as one argument
// (no shell), so an address can never become a command. Headless runs log
// the address instead of opening it.
#include <functional>
#include <string>

namespace fr::platform {

// False (with an error line) when the address is refused or the opener
// cannot be started.
bool openUrl(const std::string& url);

// Replaces what opening does once the address has passed the checks (tests);
// an empty function restores the desktop opener.
void setUrlHandler(std::function<bool(const std::string&)> handler);

}  // namespace fr::platform
