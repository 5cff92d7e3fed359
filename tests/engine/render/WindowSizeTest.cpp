// The window opens at the size it had last, fitted to the display it opens on.
#include "engine/platform/Prefs.hpp"
#include "engine/render/WindowSize.hpp"
#include "tests/engine/core/CoreTest.hpp"

namespace {

using namespace fr::render;

class WindowSizeTest : public frtest::PrefsTest {};

TEST_F(WindowSizeTest, TheStoredSizeComesBackFittedToTheDisplay) {
    struct Case {
        int storedW, storedH;  // 0: nothing stored
        int displayW, displayH;
        int wantW, wantH;
    };
    const Case cases[] = {
        {0, 0, 1920, 1080, 364, 648},        // first start: 60 % of the display's height, in the game's shape
        {1280, 720, 1920, 1080, 1280, 720},  // as it was left
        {900, 1000, 1920, 1080, 900, 1000}, {3000, 2000, 1920, 1080, 1920, 1080},  // stored on a larger display
        {50, 60, 1920, 1080, 180, 320},                                            // never below the smallest window
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.storedW) + "x" + std::to_string(c.storedH));
        if (c.storedW > 0) {
            fr::Prefs::SetInt(windowsize::kWidthKey, c.storedW);
            fr::Prefs::SetInt(windowsize::kHeightKey, c.storedH);
        }
        windowsize::Placement p = windowsize::initial(c.displayW, c.displayH);
        EXPECT_EQ(p.width, c.wantW);
        EXPECT_EQ(p.height, c.wantH);
        EXPECT_FALSE(p.maximised);
    }
    fr::Prefs::SetInt(windowsize::kMaximisedKey, 1);
    EXPECT_TRUE(windowsize::initial(1920, 1080).maximised);
}

}  // namespace
