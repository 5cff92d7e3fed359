// Parsed files stay cached up to a budget, the most recently used first: a
// long session does not keep every level it passed through, and a file that
// left the cache reads back the same.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/Resources.hpp"
#include "tests/engine/data/DataDirTest.hpp"

using namespace fr;
using namespace frtest;

namespace {

class DocumentCache : public DataDirTest {
protected:
    // A level-sized file: a third of the budget, so three of them overflow it.
    std::string levelText(int n) {
        return R"({"name": "Level_)" + std::to_string(n) + R"(", "pad": ")" + std::string(Resources::kCachedFileBytes / 3, 'x') +
               "\"}";
    }
};

TEST_F(DocumentCache, AFileAskedForAgainIsTheSameDocument) {
    put("prefabs/Cell.json", R"({"name": "Cell"})");
    auto first = Resources::LoadFile("prefabs/Cell.json");
    ASSERT_TRUE(first);
    EXPECT_EQ(Resources::LoadFile("prefabs/Cell.json"), first);
}

TEST_F(DocumentCache, TheLeastRecentlyUsedGoOverTheBudgetAndReadBackTheSame) {
    put("prefabs/Cell.json", R"({"name": "Cell"})");
    for (int n = 1; n <= 4; ++n) put("levels/Level_" + std::to_string(n) + ".json", levelText(n));
    auto cell = Resources::LoadFile("prefabs/Cell.json");
    auto level1 = Resources::LoadFile("levels/Level_1.json");
    ASSERT_TRUE(cell && level1);
    for (int n = 2; n <= 4; ++n) {
        ASSERT_TRUE(Resources::LoadFile("levels/Level_" + std::to_string(n) + ".json"));
        EXPECT_EQ(Resources::LoadFile("prefabs/Cell.json"), cell);  // in use all along: kept
    }
    // Level 1 was dropped: its holder keeps its copy, a new load reads it again.
    auto again = Resources::LoadFile("levels/Level_1.json");
    ASSERT_TRUE(again);
    EXPECT_NE(again, level1);
    EXPECT_EQ(*again, *level1);
    // The latest levels are still the cached documents.
    auto level4 = Resources::LoadFile("levels/Level_4.json");
    EXPECT_EQ(Resources::LoadFile("levels/Level_4.json"), level4);
}

TEST_F(DocumentCache, AFileLargerThanTheBudgetStillLoads) {
    put("levels/Level_9.json", R"({"name": "Level_9", "pad": ")" + std::string(Resources::kCachedFileBytes * 2, 'y') + "\"}");
    auto doc = Resources::LoadFile("levels/Level_9.json");
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["name"], "Level_9");
}

TEST_F(DocumentCache, ABrokenFileDroppedFromTheCacheIsStillReportedOnce) {
    LogCapture log;
    put("levels/Level_7.json", "{not json");
    EXPECT_FALSE(Resources::LoadFile("levels/Level_7.json"));
    for (int n = 1; n <= 4; ++n) {
        put("levels/Level_" + std::to_string(n) + ".json", levelText(n));
        ASSERT_TRUE(Resources::LoadFile("levels/Level_" + std::to_string(n) + ".json"));
    }
    EXPECT_FALSE(Resources::LoadFile("levels/Level_7.json"));
    int errors = 0;
    for (const auto& l : log.lines)
        if (l.find("levels/Level_7.json") != std::string::npos) ++errors;
    EXPECT_EQ(errors, 1);
}

}  // namespace
