#pragma once
// The real GamePlay scene for the screen tests, with the screens at hand,
// log capture for the interstitial and event lines, and a recording
// stand-in for the link opener, so that no test opens a browser.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/UrlOpener.hpp"
#include "game/ui/FalsePopup.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/ListLevel.hpp"
#include "game/ui/RateController.hpp"
#include "game/ui/RatePopup.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/WinPopup.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace screenstest {

class ScreensTest : public spinetest::SpineTest {
protected:
    void SetUp() override {
        spinetest::SpineTest::SetUp();
        fr::platform::setUrlHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        fr::platform::setUrlHandler(nullptr);
        spinetest::SpineTest::TearDown();
    }
    static game::UIController& ui() { return *game::UIController::instance; }
    static game::WinPopup& win() { return *ui().winPopup; }
    static game::ListLevel& list() { return *ui().listLevel; }
    // Frames for `seconds` of game time at 60 fps.
    static void wait(double seconds) { frtest::steps(int(seconds * 60 + 0.5)); }
    int count(const std::string& line) const { return int(std::count(log.lines.begin(), log.lines.end(), line)); }
    frtest::LogCapture log;
    std::vector<std::string> opened;  // links the game asked to open
};

}  // namespace screenstest
