// The stroke path of drawing levels: the band, must-pass markers and hint
// dots it builds, where it puts them along a path, and what a stroke along
// it or beside it scores in the real gameplay scene.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Image.hpp"
#include "game/levels/common/PathStations.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/levels/common/StrokePath.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace {

using fr::Vec2;

// A drawing level whose stroke object sits at the middle of the screen:
// a point (x, y) of the path is the screen pixel (360 + x, 640 - y).
std::string levelWith(const std::string& stroke, const std::string& hints = "[]") {
    // The stroke argument is a run of JSON members without braces, pasted in after the component's
    // type, while hints is a whole JSON array. The marker named Own lies far from the test strokes
    // and joins the level's list only when hints names it.
    return R"({"name": "TestLevel", "rect": {"size": [720, 1280]},
      "components": [{"type": "Level", "isDraw": true, "listLevelHint": )" +
           hints + R"(}],
      "children": [
        {"name": "Own", "tag": "LevelHint", "position": [-300, 500], "rect": {"size": [20, 20]},
         "components": [{"type": "LevelHint"}, {"type": "CircleCollider2D", "radius": 10}]},
        {"name": "Stroke", "rect": {"size": [640, 760]}, "components": [{"type": "StrokePath", )" +
           stroke + R"(}]}
      ]})";
}

class StrokePathTest : public spinetest::SpineTest {
protected:
    // Paths are resolved under the controller's current level on each call, so after another
    // useLevel the same path gives the new level's part.
    fr::GameObject* part(const std::string& path) { return gc().currentLevelPrefab->Find("Stroke/" + path); }
    static Vec2 localOf(fr::Component* c) { return c->transform().localPosition().xy(); }
};

TEST_F(StrokePathTest, BuildsTheBandMarkersAndDotsOfAPath) {
    start(2);
    // The path is 400 long, so a spacing of 100 gives four gaps and five stations, at x = -200,
    // -100, 0, 100 and 200. The capsule is 400 plus half the width of 60 at each end, which makes
    // 460.
    game::Level* lv =
        useLevel(levelWith(R"("points": [[-200, 0], [200, 0]], "width": 60, "markerSpacing": 100, "dotSpacing": 100)"));
    ASSERT_NE(lv, nullptr);
    auto* capsule = part("Area/S1")->GetComponent<fr::CapsuleCollider2D>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(part("Area")->children().size(), 1u);
    EXPECT_FLOAT_EQ(capsule->size.x, 460);  // the segment and its two round ends
    EXPECT_FLOAT_EQ(capsule->size.y, 60);
    EXPECT_EQ(lv->drawBoxCollider, capsule);
    ASSERT_EQ(lv->listLevelHint.size(), 5u);
    ASSERT_EQ(lv->listHintDot.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        game::LevelHint* h = lv->listLevelHint[size_t(i)];
        // Part names count from one while the list counts from zero, so entry 0 is H1 and entry 4
        // is H5.
        EXPECT_EQ(h->gameObject(), part("Markers/H" + std::to_string(i + 1)));
        EXPECT_EQ(h->gameObject()->tag, "LevelHint");
        EXPECT_TRUE(h->gameObject()->activeInHierarchy());
        EXPECT_NEAR(localOf(h).x, -200 + 100 * i, 0.01);
        EXPECT_FLOAT_EQ(h->gameObject()->GetComponent<fr::CircleCollider2D>()->radius, 30);
        game::HintDot* d = lv->listHintDot[size_t(i)];
        EXPECT_EQ(d->gameObject()->tag, "HintDot");
        EXPECT_FALSE(d->gameObject()->activeSelf()) << "dots wait for the hint";
        EXPECT_EQ(d->gameObject()->GetComponent<fr::Image>()->sprite.path, "art/ui/hint_dot.svg");
        EXPECT_FLOAT_EQ(d->gameObject()->GetComponent<fr::CircleCollider2D>()->radius, 22);
    }
    lv->UseHint();
    for (auto* d : lv->listHintDot) EXPECT_TRUE(d->gameObject()->activeInHierarchy());
    auto hand = lv->HintDotArray();
    ASSERT_EQ(hand.size(), 6u);
    EXPECT_LT(hand[0].x, hand[4].x) << "the dots run along the path";
}

TEST_F(StrokePathTest, AStrokeAlongThePathWinsAndOneBesideItDoesNot) {
    struct Case {
        // The offset is measured in stroke widths, and a positive one moves the stroke up the
        // screen. The band reaches half a width to each side, so 0.4 (24 px of the 30) stays
        // inside it, while 1.5 (90 px) is clear of it on either side.
        float offsetWidths;
        bool wins;
    };
    const float width = 60;
    for (Case c : {Case{0, true}, Case{0.4f, true}, Case{1.5f, false}, Case{-1.5f, false}}) {
        game::GameController::firstOpen = true;  // each start opens the level for play
        start(2);
        ASSERT_NE(useLevel(levelWith(R"("points": [[-200, 0], [0, 60], [200, 0]], "width": 60)")), nullptr);
        // The path's two legs, shifted off them by the offset (screen y runs down).
        float dy = c.offsetWidths * width;
        // Each leg runs 200 across and 60 up, and is moved at right angles to itself. For 0.4
        // widths dy is 24, so the outer ends move about 7 px sideways and 23 px up: the start goes
        // from (160, 640) to (153, 617).
        float sideX = dy * std::sin(std::atan2(60.0f, 200.0f));
        float sideY = dy * std::cos(std::atan2(60.0f, 200.0f));
        auto px = [](float x) { return std::to_string(int(std::lround(x))); };
        // The two moved legs meet straight above the old apex, further away than dy because the
        // legs slope: 24 / 0.958 is about 25, so the apex goes from y = 580 to 555.
        float apexY = dy / std::cos(std::atan2(60.0f, 200.0f));
        std::string drag = "[[" + px(160 - sideX) + ", " + px(640 - sideY) + "], [" + px(360) + ", " + px(580 - apexY) + "], [" +
                           px(560 + sideX) + ", " + px(640 - sideY) + "]]";
        play(R"({"events": [{"at": 0.05, "drag": )" + drag + R"(, "duration": 1.0}]})");
        playOut(10);
        // Without this check the losing cases would also pass if no stroke had been drawn at all.
        EXPECT_GT(gc().pointsList.size(), 9u) << "the stroke was not drawn";
        EXPECT_EQ(gc().isWin, c.wins) << c.offsetWidths << " widths off: " << drag;
    }
}

TEST_F(StrokePathTest, FurtherPathsAndAreasAddTheirOwnParts) {
    start(2);
    // A spacing of 500 is longer than either 100 px path, so each path keeps just its two ends.
    // Four ends, the centre of the round area and Own make six markers; the box area has pass set
    // to false and adds none.
    game::Level* lv = useLevel(levelWith(R"("paths": [[[-200, 0], [-100, 0]], [[100, 0], [200, 0]]],
        "areas": [{"at": [0, 200], "radius": 50}, {"at": [0, -200], "size": [80, 40], "pass": false}],
        "markerSpacing": 500, "dotSpacing": 500)",
                                         R"(["Own"])"));
    ASSERT_NE(lv, nullptr);
    EXPECT_EQ(part("Area")->children().size(), 4u) << "two capsules, a circle and a box";
    // Areas are named A1, A2 in list order, and the shape follows the key given: radius makes a
    // circle, size makes a box.
    EXPECT_NE(part("Area/A1")->GetComponent<fr::CircleCollider2D>(), nullptr);
    EXPECT_NE(part("Area/A2")->GetComponent<fr::BoxCollider2D>(), nullptr);
    // The level's own marker first, then both ends of each path, then the round area's centre.
    ASSERT_EQ(lv->listLevelHint.size(), 6u);
    EXPECT_EQ(lv->listLevelHint[0]->gameObject()->name, "Own");
    std::vector<Vec2> want = {{-200, 0}, {-100, 0}, {100, 0}, {200, 0}, {0, 200}};
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(localOf(lv->listLevelHint[i + 1]).x, want[i].x, 0.01) << i;
        EXPECT_NEAR(localOf(lv->listLevelHint[i + 1]).y, want[i].y, 0.01) << i;
    }
    // One dot fewer than there are markers, because Own is a marker placed by the level and brings
    // no dot.
    EXPECT_EQ(lv->listHintDot.size(), 5u);
}

TEST_F(StrokePathTest, BadValuesAreNamedAndTheDefaultsStandIn) {
    start(2);
    {
        frtest::LogCapture log;
        // Both values are out of range, yet the level still loads. Each one is reported by itself,
        // width first, and the message carries the object's path so that the level file can be
        // corrected.
        ASSERT_NE(useLevel(levelWith(R"("points": [[-100, 0], [100, 0]], "width": -5, "dotSpacing": 0)")), nullptr);
        auto errors = log.errors();
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_NE(errors[0].find("TestLevel/Stroke: StrokePath.width"), std::string::npos) << errors[0];
        EXPECT_NE(errors[1].find("StrokePath.dotSpacing"), std::string::npos) << errors[1];
        // The expected width is read from a fresh StrokePath, so a changed default does not break
        // this test.
        EXPECT_FLOAT_EQ(part("Area/S1")->GetComponent<fr::CapsuleCollider2D>()->size.y, game::StrokePath().width);
    }
    {
        frtest::LogCapture log;
        // Two equal points make no path, and with that path dropped nothing is left to draw on,
        // hence two errors from one mistake. The level still loads, with an empty marker list.
        ASSERT_NE(useLevel(levelWith(R"("paths": [[[50, 50], [50, 50]]])")), nullptr);
        ASSERT_EQ(log.errors().size(), 2u);
        EXPECT_NE(log.errors()[0].find("StrokePath.paths[0]: a path needs at least two different points"), std::string::npos)
            << log.errors()[0];
        EXPECT_NE(log.errors()[1].find("nothing to draw on"), std::string::npos) << log.errors()[1];
        EXPECT_TRUE(gc().currentLevel->listLevelHint.empty());
    }
    {
        frtest::LogCapture log;
        // An area with both a radius and a size is refused outright: unlike the bad values above,
        // it makes the whole level fail to load.
        EXPECT_EQ(useLevel(levelWith(R"("areas": [{"at": [0, 0], "radius": 5, "size": [5, 5]}])")), nullptr);
        ASSERT_EQ(log.errors().size(), 1u);
        EXPECT_NE(log.errors()[0].find("TestLevel/Stroke: StrokePath.areas[0]: an area needs either"), std::string::npos)
            << log.errors()[0];
    }
}

TEST_F(StrokePathTest, TheSnapshotCopyBuildsItsOwnParts) {
    game::TutorialManager::SetTutorial(2, 1);  // no tutorial: nothing shows the dots
    start(2);
    game::Level* live = gc().currentLevel;
    ASSERT_NE(live, nullptr);
    // The counts are taken before the copy is woken, so that parts added to the live level by
    // mistake would show. Requiring at least one marker keeps the comparisons below from passing
    // on empty lists.
    size_t markers = live->listLevelHint.size(), dots = live->listHintDot.size();
    ASSERT_GT(markers, 0u);
    fr::GameObject* copyRoot = gc().currentLevelPrefabForCapture;
    ASSERT_NE(copyRoot, nullptr);
    fr::GameObject* canvas = copyRoot;
    while (canvas->parentObject()) canvas = canvas->parentObject();
    canvas->SetActive(true);  // as the share button does, and the capture wakes the copy
    copyRoot->SetActive(true);
    frtest::steps(1);
    game::Level* copy = copyRoot->GetComponent<game::Level>();
    ASSERT_EQ(copy->listLevelHint.size(), markers);
    ASSERT_EQ(copy->listHintDot.size(), dots);
    EXPECT_EQ(live->listLevelHint.size(), markers) << "the copy added nothing to the live level";
    // The walk climbs from each marker until it meets the copy's root or runs out of parents, so
    // it ends at copyRoot only for a marker that lies inside the copy.
    for (auto* h : copy->listLevelHint) {
        const fr::GameObject* g = h->gameObject();
        while (g->parentObject() && g != copyRoot) g = g->parentObject();
        EXPECT_EQ(g, copyRoot) << "a marker of the copy lies outside it";
    }
    for (auto* d : copy->listHintDot) EXPECT_FALSE(d->gameObject()->activeSelf());
}

// Where stations fall along a path: ends, bends, and even gaps between them.
TEST(PathStations, EndsBendsAndEvenGaps) {
    // Thirteen points on a half circle of radius 100, 15 degrees apart. The direction turns by 15
    // degrees at each inner point, so four points on it has turned by 60, which is why points 0,
    // 4, 8 and 12 are expected below.
    std::vector<Vec2> semicircle;
    for (int i = 0; i <= 12; ++i) {
        float a = fr::kPi * float(i) / 12;
        semicircle.push_back({100 * std::cos(a), 100 * std::sin(a)});
    }
    struct Case {
        const char* name;
        std::vector<Vec2> path;
        float spacing;
        std::vector<Vec2> want;
        // Cases that leave this out are cut along curves as well as at corners; the last two set
        // it to corners only.
        game::Bends bends = game::Bends::Curves;
    };
    // The spacing is an upper limit that is shrunk to fit: 400 at 150 takes three gaps of 133.33
    // instead of two full ones and a short rest. A spacing of 1000 is longer than any path that
    // uses it, so those cases show the cuts made by bends alone. The shallow kink turns by only
    // about 11 degrees, against 90 at the sharp corner.
    std::vector<Case> cases = {
        {"straight, spaced", {{0, 0}, {400, 0}}, 100, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}},
        {"gaps kept even", {{0, 0}, {400, 0}}, 150, {{0, 0}, {133.33f, 0}, {266.67f, 0}, {400, 0}}},
        {"short path: its ends", {{0, 0}, {20, 0}}, 150, {{0, 0}, {20, 0}}},
        {"a sharp corner", {{-100, 0}, {0, 0}, {0, 100}}, 1000, {{-100, 0}, {0, 0}, {0, 100}}},
        {"a shallow kink is no bend", {{-100, 0}, {0, 0}, {100, 20}}, 1000, {{-100, 0}, {100, 20}}},
        {"a closed square starts once",
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}},
         1000,
         {{0, 0}, {100, 0}, {100, 100}, {0, 100}}},
        {"a curve bends every 60 degrees", semicircle, 1000, {semicircle[0], semicircle[4], semicircle[8], semicircle[12]}},
        {"repeated points are one", {{0, 0}, {0, 0}, {100, 0}, {100, 0}}, 1000, {{0, 0}, {100, 0}}},
        {"cut at corners only, a curve is spaced evenly",
         semicircle,
         1000,
         {semicircle[0], semicircle[12]},
         game::Bends::Corners},
        {"cut at corners only, a corner still cuts",
         {{-100, 0}, {0, 0}, {0, 100}},
         1000,
         {{-100, 0}, {0, 0}, {0, 100}},
         game::Bends::Corners},
    };
    for (auto& c : cases) {
        auto got = game::pathStations(c.path, c.spacing, 60, 10, c.bends);
        // A wrong count ends the whole test here, later cases included, because the loop below
        // indexes both lists by the same number.
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.want[i].x, 0.05) << c.name << " #" << i;
            EXPECT_NEAR(got[i].y, c.want[i].y, 0.05) << c.name << " #" << i;
        }
    }
}

}  // namespace
