// Saved progress and tutorial flags read through the preference store.
#include <gtest/gtest.h>

#include "engine/platform/Prefs.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/core/TutorialManager.hpp"
#include "tests/engine/core/CoreTest.hpp"

using namespace frtest;
using game::SectionSettings;
using game::TutorialManager;

namespace {

// The defaults test reads keys that it never wrote, so it relies on PrefsTest to begin with an
// empty store.
class Settings : public PrefsTest {};

TEST_F(Settings, FreshInstallDefaults) {
    EXPECT_EQ(SectionSettings::CurrentLevel(), 1);
    EXPECT_EQ(SectionSettings::LastLevel(), 1);
    EXPECT_TRUE(SectionSettings::SoundEnable());
    EXPECT_FALSE(SectionSettings::IsWinAll());
    EXPECT_EQ(SectionSettings::TotalLevel, 101);
    // If reading stored the default 1, the current level would be fixed there and no longer follow
    // the stored last level, as the next test requires.
    EXPECT_FALSE(fr::Prefs::HasKey("CurrentLevelKey")) << "reading must not store";
}

// With no current level stored, the last level 7 is returned. Once 3 is stored it takes
// precedence, and the last level stays 7.
TEST_F(Settings, CurrentLevelDefaultsToTheStoredLastLevel) {
    fr::Prefs::SetInt("LastLevelKey", 7);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 7);
    SectionSettings::SetCurrentLevel(3);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 3);
    EXPECT_EQ(fr::Prefs::GetInt("CurrentLevelKey"), 3);
    EXPECT_EQ(SectionSettings::LastLevel(), 7);
}

struct BoolCase {
    int stored;
    bool reads;
};
class StoredBooleans : public PrefsTest, public ::testing::WithParamInterface<BoolCase> {};

// The test is equality with 1, not "other than zero": 2 and -1 both read as false.
TEST_P(StoredBooleans, TrueExactlyWhenTheIntegerIsOne) {
    // Both flags get the same number, so each value is checked against both readers.
    fr::Prefs::SetInt("SoundKey", GetParam().stored);
    fr::Prefs::SetInt("WinAllKey", GetParam().stored);
    EXPECT_EQ(SectionSettings::SoundEnable(), GetParam().reads);
    EXPECT_EQ(SectionSettings::IsWinAll(), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(Values, StoredBooleans,
                         ::testing::Values(BoolCase{1, true}, BoolCase{0, false}, BoolCase{2, false}, BoolCase{-1, false}));

TEST_F(Settings, WritesUseTheTableKeys) {
    SectionSettings::SetSoundEnable(false);
    SectionSettings::SetIsWinAll(true);
    SectionSettings::SetLastLevel(42);
    // The fallback -1 is neither 0 nor 1, so a key that was never written cannot pass for a stored
    // false.
    EXPECT_EQ(fr::Prefs::GetInt("SoundKey", -1), 0);
    EXPECT_EQ(fr::Prefs::GetInt("WinAllKey", -1), 1);
    EXPECT_EQ(fr::Prefs::GetInt("LastLevelKey", -1), 42);
    SectionSettings::SetSoundEnable(true);
    EXPECT_EQ(fr::Prefs::GetInt("SoundKey", -1), 1);
}

TEST_F(Settings, TutorialFlagsUseTheirNumberedKeys) {
    struct {
        int (*read)();
        int level;
    } flags[] = {{TutorialManager::Tutorial1, 1},   {TutorialManager::Tutorial2, 2},  {TutorialManager::Tutorial3, 3},
                 {TutorialManager::Tutorial4, 4},   {TutorialManager::Tutorial5, 5},  {TutorialManager::Tutorial6, 6},
                 {TutorialManager::Tutorial53, 53}, {TutorialManager::Tutorial58, 58}};
    for (auto& f : flags) {
        // Read before its own key is written: a reader that looked at the key of an earlier entry
        // would already return 1 here.
        EXPECT_EQ(f.read(), 0) << f.level;
        fr::Prefs::SetInt("TutorialLv" + std::to_string(f.level), 1);
        EXPECT_EQ(f.read(), 1) << f.level;
    }
    // The loop left this flag at 1, so the 0 shows that a stored value is overwritten.
    TutorialManager::SetTutorial(53, 0);
    EXPECT_EQ(fr::Prefs::GetInt("TutorialLv53", -1), 0);
    // These strings are keys in the saved preferences; after a rename, a flag stored under the old
    // name would no longer be found.
    EXPECT_STREQ(TutorialManager::TutorialLv58, "TutorialLv58");
    EXPECT_STREQ(TutorialManager::TutorialLevel1, "TutorialLevel1");
    EXPECT_STREQ(TutorialManager::TutorialLevel2, "TutorialLevel2");
}

}  // namespace
