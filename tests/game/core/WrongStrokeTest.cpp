// A lost stroke is seen as well as heard: a red copy of it shakes and fades
// out while the pen is cleared at once; a won stroke and a short one leave none.
#include "engine/render/LineRenderer.hpp"
#include "game/core/WrongStroke.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace spinetest {
namespace {

class WrongStrokeTest : public SpineTest {
protected:
    static game::WrongStroke* ghost() {
        for (auto& root : fr::World::get().roots())
            if (auto* w = root->GetComponentInChildren<game::WrongStroke>()) return w;
        return nullptr;
    }
    void playFile(const std::string& file) {
        auto doc = fr::Resources::LoadFile(file);
        ASSERT_TRUE(doc);
        ASSERT_TRUE(fr::ScriptedInput::instance().load(*doc));
        fr::ScriptedInput::instance().play();
    }
    // Frames until the script's last release, and one more.
    static void untilReleased() {
        for (int i = 0; i < 60 * 20 && !fr::ScriptedInput::instance().isFinished(); ++i) frtest::steps(1);
        frtest::steps(1);
    }
};

TEST_F(WrongStrokeTest, ALostStrokeFlashesRedShakesAndGoes) {
    start(2);
    playFile("levels/Level_2.lose.zigzag.json");
    untilReleased();
    ASSERT_FALSE(gc().isWin);
    EXPECT_EQ(gc().line->positionCount(), 0) << "the pen is cleared at once";
    game::WrongStroke* w = ghost();
    ASSERT_NE(w, nullptr);
    auto* line = w->gameObject()->GetComponent<fr::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_GT(line->positionCount(), 9);
    EXPECT_GT(line->material.color.r, 0.8f) << "red";
    EXPECT_LT(line->material.color.g, 0.4f);
    const float rest = gc().line->transform().localPosition().x;
    float moved = 0;
    for (int i = 0; i < int(game::WrongStroke::kShake * 60); ++i) {
        frtest::steps(1);
        if (ghost()) moved = std::max(moved, std::fabs(ghost()->transform().localPosition().x - rest));
    }
    EXPECT_GT(moved, 0.02f) << "it shakes";
    frtest::steps(int(game::WrongStroke::kFade * 60) + 2);
    EXPECT_EQ(ghost(), nullptr) << "gone once faded";
}

TEST_F(WrongStrokeTest, AWonStrokeLeavesNone) {
    start(2);
    playFile("levels/Level_2.solve.json");
    untilReleased();
    EXPECT_TRUE(gc().isWin);
    EXPECT_EQ(ghost(), nullptr);
}

}  // namespace
}  // namespace spinetest
