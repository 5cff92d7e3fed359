// Where the text cache finds its fonts: the data directory's fonts/, then
// the desktop's data folders; neither gives one error line naming the file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Engine.hpp"
#include "engine/data/Resources.hpp"
#include "engine/render/TextCache.hpp"
#include "tests/engine/core/CoreTest.hpp"
#include "tests/engine/render/RenderFixture.hpp"

namespace fr::test {
namespace {

namespace fs = std::filesystem;

class FontFiles : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (const char* old = std::getenv("XDG_DATA_DIRS")) saved = old;
    }
    void TearDown() override {
        if (saved) ::setenv("XDG_DATA_DIRS", saved->c_str(), 1);
        else ::unsetenv("XDG_DATA_DIRS");
        Resources::setDataDir(FENNRIG_SOURCE_DIR "/assets");
        Engine::reset();  // the next test looks the fonts up again
        RenderTest::TearDown();
    }
    // Fonts looked up afresh with this data directory and system folders.
    bool ready(const std::string& dataDir, const std::string& systemDirs) {
        Resources::setDataDir(dataDir);
        ::setenv("XDG_DATA_DIRS", systemDirs.c_str(), 1);
        Engine::reset();
        lines.clear();
        return render::fontsReady();
    }
    static void copyFont(const std::string& toDir) {
        fs::create_directories(toDir);
        fs::copy_file(FENNRIG_SOURCE_DIR "/assets/fonts/DejaVuSans.ttf", toDir + "/DejaVuSans.ttf");
    }
    std::optional<std::string> saved;
    frtest::TempDir data, system;
};

TEST_F(FontFiles, TheShippedFontServesWithoutASystemCopy) {
    EXPECT_TRUE(ready(FENNRIG_SOURCE_DIR "/assets", system.path()));
    EXPECT_EQ(errorsMentioning("font"), 0);
}

TEST_F(FontFiles, TheSystemCopyServesWhenTheDataDirectoryHasNone) {
    copyFont(system.path() + "/fonts/truetype/dejavu");
    EXPECT_TRUE(ready(data.path(), "/nonexistent:" + system.path()));
    EXPECT_EQ(errorsMentioning("font"), 0);
}

TEST_F(FontFiles, NoFontAnywhereIsOneErrorLineAndNoText) {
    EXPECT_FALSE(ready(data.path(), system.path()));
    EXPECT_EQ(errorsMentioning("fonts/DejaVuSans.ttf"), 1);
    EXPECT_FALSE(render::fontsReady());  // asked again: no second line
    EXPECT_EQ(errorsMentioning("fonts/DejaVuSans.ttf"), 1);
    EXPECT_EQ(render::textTexture("Play", 32, false, 0, render::HAlign::Center).texture, nullptr);
}

}  // namespace
}  // namespace fr::test
