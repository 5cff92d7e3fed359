// Every prefab of the art kit (assets/prefabs/kit, written by
// tools/artkit/make_kit.py) loads without an error line, shows a picture that
// exists and is exactly its rectangle's size, and has a box collider inside
// that picture: a wall or ledge is solid over all of it, a pin over its shaft.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/data/Resources.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SvgFrame.hpp"
#include "engine/ui/Image.hpp"
#include "tests/engine/core/CoreTest.hpp"

using namespace fr;
namespace fs = std::filesystem;

namespace {

const std::string kAssets = std::string(FENNRIG_SOURCE_DIR) + "/assets";

std::vector<std::string> kitPrefabs() {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(kAssets + "/prefabs/kit"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

class KitPrefab : public frtest::CoreTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        Resources::setDataDir(kAssets);
    }
};

TEST_P(KitPrefab, LoadsWithAPictureOfItsSizeAndAColliderInsideIt) {
    frtest::LogCapture log;
    GameObject* part = Resources::Instantiate("Prefabs/kit/" + GetParam());
    ASSERT_NE(part, nullptr) << ::testing::PrintToString(log.lines);
    EXPECT_TRUE(log.errors().empty()) << ::testing::PrintToString(log.errors());

    auto* image = part->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    const std::string svg = frtest::readFile(kAssets + "/" + image->sprite.path);
    ASSERT_FALSE(svg.empty()) << image->sprite.path << " is missing";
    auto frame = render::readSvgFrame(svg);
    ASSERT_TRUE(frame.has_value()) << image->sprite.path;
    const Vec2 rect = part->transform().rect().sizeDelta;
    EXPECT_FLOAT_EQ(frame->width, rect.x) << image->sprite.path;
    EXPECT_FLOAT_EQ(frame->height, rect.y) << image->sprite.path;

    auto* box = part->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger);
    EXPECT_NEAR(box->offset.x - box->size.x / 2, -rect.x / 2, 0.01f) << "solid from the left end";
    EXPECT_LE(box->offset.x + box->size.x / 2, rect.x / 2 + 0.01f);
    EXPECT_LE(std::abs(box->offset.y) + box->size.y / 2, rect.y / 2 + 0.01f);

    if (auto* body = part->GetComponent<Rigidbody2D>()) {
        // A pin: the player pulls it, so it is kinematic and its ring grip is not solid.
        EXPECT_TRUE(body->isKinematic());
        EXPECT_LT(box->size.x, rect.x);
        EXPECT_TRUE(image->raycastTarget) << "a pin is dragged, so its picture takes the touch";
    } else {
        EXPECT_FLOAT_EQ(box->size.x, rect.x);
        EXPECT_FLOAT_EQ(box->size.y, rect.y);
        EXPECT_FALSE(image->raycastTarget) << "a wall or ledge lets touches through";
    }
}

INSTANTIATE_TEST_SUITE_P(Kit, KitPrefab, ::testing::ValuesIn(kitPrefabs()), [](const auto& c) { return c.param; });

TEST(KitPrefabs, TheKitHasPinsWallsLedgesAndGrounds) {
    auto names = kitPrefabs();
    for (const char* kind : {"Pin_", "Wall_", "Ledge_", "Ground_"})
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](auto& n) { return n.rfind(kind, 0) == 0; }))
            << "no " << kind << " prefab";
}

}  // namespace
