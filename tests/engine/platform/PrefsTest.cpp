// The preference store: defaults, round trips through a re-open, and
// damaged files set aside with one error line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/Prefs.hpp"
#include "tests/engine/core/CoreTest.hpp"

using namespace fr;
using namespace frtest;
namespace fs = std::filesystem;

namespace {

// Each test gets a directory of its own and drives the store through static calls. Values are set,
// the store is closed and opened again on the same directory, and the reads after that show what
// the file gave back.
class Store : public ::testing::Test {
protected:
    // Runs before dir is destroyed, so the store is closed while its directory still exists.
    void TearDown() override { Prefs::close(); }
    std::string prefsFile() const { return dir.file("prefs.json"); }
    // The temporary stream closes at the end of the statement, so the whole content is in the file
    // before a test opens the store. Binary mode and the std::string length keep control and NUL
    // bytes intact.
    void writeFile(const std::string& content) { std::ofstream(prefsFile(), std::ios::binary) << content; }
    std::vector<fs::path> setAside() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("prefs.json.damaged", 0) == 0) out.push_back(e.path());
        return out;
    }
    TempDir dir;
};

TEST_F(Store, AbsentKeysGiveTheCallersDefault) {
    Prefs::open(dir.path());
    EXPECT_FALSE(Prefs::HasKey("Nope"));
    EXPECT_EQ(Prefs::GetInt("Nope"), 0);
    EXPECT_EQ(Prefs::GetInt("Nope", 7), 7);
    EXPECT_EQ(Prefs::GetString("Nope", "dflt"), "dflt");
    EXPECT_FALSE(fs::exists(prefsFile())) << "reading writes nothing";
}

TEST_F(Store, IntsAndStringsSurviveAReopen) {
    Prefs::open(dir.path());
    Prefs::SetInt("LastLevelKey", 42);
    Prefs::SetInt("Negative", -5);
    Prefs::SetString("adsInfor0", "name|url \"quoted\" \n ünïcode");
    Prefs::SetString("Empty", "");
    Prefs::close();

    Prefs::open(dir.path());
    EXPECT_EQ(Prefs::GetInt("LastLevelKey"), 42);
    EXPECT_EQ(Prefs::GetInt("Negative"), -5);
    EXPECT_EQ(Prefs::GetString("adsInfor0"), "name|url \"quoted\" \n ünïcode");
    EXPECT_TRUE(Prefs::HasKey("Empty"));
    // The default "x" tells a stored empty string from an absent key, which would give "x" back.
    EXPECT_EQ(Prefs::GetString("Empty", "x"), "");
    EXPECT_EQ(Prefs::filePath(), prefsFile());
}

TEST_F(Store, AnIntAndAStringMayShareAKeyName) {
    Prefs::open(dir.path());
    Prefs::SetInt("K", 3);
    Prefs::SetString("K", "three");
    Prefs::close();
    Prefs::open(dir.path());
    EXPECT_EQ(Prefs::GetInt("K"), 3);
    EXPECT_EQ(Prefs::GetString("K"), "three");
}

TEST_F(Store, NoTemporaryFileIsLeftBehind) {
    Prefs::open(dir.path());
    for (int i = 0; i < 5; ++i) Prefs::SetInt("Counter", i);
    Prefs::Save();
    int files = 0;
    for ([[maybe_unused]] auto& e : fs::directory_iterator(dir.path())) ++files;
    // Counts every directory entry, so a leftover beside prefs.json would make it 2.
    EXPECT_EQ(files, 1);
}

struct DamageCase {
    const char* name;
    std::string content;
};

// Store already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class DamagedFile : public Store, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsMovedAsideWithOneErrorAndDefaultsApply) {
    writeFile(GetParam().content);
    // Must exist before open, which is where the damage is found and logged.
    LogCapture log;
    Prefs::open(dir.path());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("prefs.json"), std::string::npos) << log.errors()[0];
    EXPECT_EQ(log.lines.size(), 1u);

    auto aside = setAside();
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, GetParam().content) << "the damaged copy is kept as it was";
    EXPECT_FALSE(fs::exists(prefsFile()));

    // The truncated case holds a 5 for this key, so a partly read file would give 5 here instead
    // of the default 1.
    EXPECT_EQ(Prefs::GetInt("LastLevelKey", 1), 1);
    EXPECT_FALSE(Prefs::HasKey("LastLevelKey"));
    // The store works again from the defaults.
    Prefs::SetInt("LastLevelKey", 4);
    Prefs::close();
    Prefs::open(dir.path());
    EXPECT_EQ(Prefs::GetInt("LastLevelKey"), 4);
    // Still one error after the reopen: the file written since then was read without complaint.
    EXPECT_EQ(log.errors().size(), 1u);
}

// "\x7f" stands apart from "ELF" because E is a hex digit and would join the escape. NulBytes
// passes its length, 8 characters plus 3 NULs = 11, since a plain literal would end at the first
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFile,
    ::testing::Values(DamageCase{"Empty", ""}, DamageCase{"Truncated", "{\"ints\": {\"LastLevelKey\": 5, \"Sou"},
                      DamageCase{"Garbage",
                                 "\x7f"
                                 "ELF\x01\x02 not a preference file at all"},
                      DamageCase{"WrongShape", "[1, 2, 3]"},
                      DamageCase{"WrongValueType", "{\"ints\": {\"LastLevelKey\": \"five\"}, \"strings\": {}}"},
                      DamageCase{"NulBytes", std::string("{\"ints\":\0\0\0", 11)}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(Store, DamagedTwiceKeepsBothCopies) {
    for (int i = 0; i < 2; ++i) {
        writeFile("garbage " + std::to_string(i));
        LogCapture log;
        Prefs::open(dir.path());
        Prefs::close();
    }
    // The second damaged file must get a name of its own; replacing the first copy would leave 1.
    EXPECT_EQ(setAside().size(), 2u);
}

}  // namespace
