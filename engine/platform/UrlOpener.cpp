/*
 * Opens web addresses by passing each through the address check, then to a replacement handler if
 * one is set, else to the log when headless or to the desktop opener.
 */
#include "engine/platform/UrlOpener.hpp"

#include "engine/core/App.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/DesktopOpener.hpp"
#include "engine/platform/Http.hpp"

namespace fr::platform {

namespace {

std::function<bool(const std::string&)> g_handler;

bool spawnOpener(const std::string& url) {
    std::string why;
    if (runOpener(url, &why) == OpenResult::Started) return true;
    log::err("cannot open ", url, ": ", why);
    return false;
}

}  // namespace

bool openUrl(const std::string& url) {
    if (!http::isWebAddress(url)) {
        log::err("refused to open \"", url, "\": only http and https addresses are opened");
        return false;
    }
    // Comes before the headless test, so a handler also receives addresses in headless runs.
    if (g_handler) return g_handler(url);
    if (app::headless()) {
        log::info("Open URL ", url);
        return true;
    }
    return spawnOpener(url);
}

void setUrlHandler(std::function<bool(const std::string&)> handler) { g_handler = std::move(handler); }

}  // namespace fr::platform
