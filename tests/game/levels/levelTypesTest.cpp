// Every level of the game has its `Level_N` type, registered from its
// family's table, and of the family the scaffold (tools/levelkit/families.json)
// starts it as: a new level's file can name its type from the first day.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/data/Json.hpp"
#include "engine/data/Registry.hpp"

namespace {

// The family's base type each level's type is (or derives from).
const char* baseOf(const std::string& family) {
    if (family == "draw") return "DrawLevel";
    if (family == "item") return "ItemLevel";
    if (family == "drag") return "DragLevel";
    if (family == "wire") return "WirePanel";
    if (family == "zoom") return "PinchZoom";
    return "Level";
}

TEST(LevelTypes, EveryLevelHasItsTypeOfItsFamily) {
    std::ifstream in(std::string(FENNRIG_SOURCE_DIR) + "/tools/levelkit/families.json");
    fr::Json families = fr::Json::parse(in);
    int levels = 0;
    std::vector<std::string> missing;
    for (auto& [family, list] : families.items()) {
        for (auto& n : list) {
            ++levels;
            std::string type = "Level_" + std::to_string(n.get<int>());
            if (!fr::Registry::get().find(type)) {
                missing.push_back(type);
                continue;
            }
            EXPECT_TRUE(fr::Registry::get().derives(type, baseOf(family))) << type << " is not a " << baseOf(family);
        }
    }
    EXPECT_EQ(levels, 101);
    EXPECT_EQ(missing, std::vector<std::string>{}) << "levels with no type registered";
}

}  // namespace
