// The drawing levels' table: every row is its Level_N type (a variant of the
// drawing level, or a class of its own for the levels with rules), and the
// row's pen is set up before the level's first frame.
#include "engine/data/Loader.hpp"
#include "engine/data/Registry.hpp"
#include "engine/platform/RemoteConfig.hpp"
#include "engine/render/LineRenderer.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/draw/DrawLevel.hpp"
#include "game/levels/draw/DrawTable.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace {

TEST(DrawTable, EveryRowIsItsLevelsTypeWithItsRow) {
    auto& reg = fr::Registry::get();
    for (const game::DrawRow& row : game::drawRows()) {
        std::string name = "Level_" + std::to_string(row.level);
        auto made = reg.create(name);
        if (!made) {
            EXPECT_TRUE(row.ownRule) << name << ": a row without a rule of its own is always a type";
            continue;  // a level with rules of its own whose class is not written yet
        }
        EXPECT_TRUE(reg.derives(name, "DrawLevel")) << name;
        auto* level = dynamic_cast<game::DrawLevel*>(made.get());
        ASSERT_NE(level, nullptr) << name;
        ASSERT_NE(level->row, nullptr) << name;
        EXPECT_EQ(level->row->level, row.level) << name;
    }
}

struct PenCase {
    const char* type;
    size_t material;  // index into the controller's materials
    float width;
};

class PenSetUp : public spinetest::SpineTest, public ::testing::WithParamInterface<PenCase> {
protected:
    void SetUp() override {
        SpineTest::SetUp();
        fr::remote::setConfig(fr::remote::makeHttpRemoteConfig("http://127.0.0.1:9/remote-config.json", 200));
        start(2);  // level 2 leaves the thin pen and, on a first play, the tutorial hand
    }
    void TearDown() override {
        SpineTest::TearDown();
        fr::remote::setConfig(nullptr);
    }
    // A drawing level of `type`, built beside the current one, after its first frame.
    game::DrawLevel* build(const std::string& type) {
        fr::Json doc = {{"name", type}, {"components", fr::Json::array({{{"type", type}, {"isDraw", true}}})}};
        fr::GameObject* root = fr::Loader::Instantiate(doc, nullptr, "levels/" + type + ".json");
        frtest::steps(1);
        return root ? root->GetComponent<game::DrawLevel>() : nullptr;
    }
};

TEST_P(PenSetUp, TheRowsPenBeforeTheFirstFrame) {
    const PenCase& c = GetParam();
    auto* line = gc().line;
    line->material = {};  // another pen, with a stroke left on screen
    line->startWidth = line->endWidth = 1;
    line->setPositionCount(3);
    ASSERT_NE(build(c.type), nullptr);
    EXPECT_EQ(line->material, gc().listMaterial.at(c.material)) << c.type;
    EXPECT_FLOAT_EQ(line->startWidth, c.width) << c.type;
    EXPECT_FLOAT_EQ(line->endWidth, c.width) << c.type;
    EXPECT_EQ(line->positionCount(), 0) << c.type;
}

INSTANTIATE_TEST_SUITE_P(Rows, PenSetUp,
                         ::testing::Values(PenCase{"Level_11", 0, 0.08f}, PenCase{"Level_14", 1, 0.3f},
                                           PenCase{"Level_54", 1, 0.35f}),
                         [](const auto& c) { return std::string(c.param.type); });

TEST_F(PenSetUp, NoPenKeepsTheOneItFindsAndTheStroke) {
    auto* line = gc().line;
    fr::Material before = line->material;
    float width = line->startWidth;
    line->setPositionCount(3);
    ASSERT_NE(build("Level_12"), nullptr);
    EXPECT_EQ(line->material, before);
    EXPECT_FLOAT_EQ(line->startWidth, width);
    EXPECT_EQ(line->positionCount(), 3);
}

TEST_F(PenSetUp, HidingTheTutorialHandIsARowsStartUpStep) {
    auto* hand = game::TutorialManager::instance->handObj;
    ASSERT_TRUE(hand->activeSelf()) << "level 2 on a first play shows the hand";
    ASSERT_NE(build("Level_27"), nullptr);
    EXPECT_TRUE(hand->activeSelf()) << "a row without the step leaves it";
    ASSERT_NE(build("Level_25"), nullptr);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(PenSetUp, TheValidatorWantsAPenOnADrawingLevel) {
    auto file = fr::Resources::LoadFile("levels/Level_7.json");
    ASSERT_TRUE(file);
    fr::Json doc = *file;
    doc["components"][0]["isDraw"] = false;
    fr::GameObject* root = fr::Loader::Instantiate(doc, nullptr, "levels/Level_7.json");
    ASSERT_NE(root, nullptr) << "it loads";
    frtest::LogCapture log;
    EXPECT_FALSE(fr::Loader::Audit(root, "levels/Level_7.json"));
    bool named = false;
    for (auto& e : log.errors())
        named = named || e.find("Level_7.isDraw: a level with a pen is a drawing or erasing level") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
