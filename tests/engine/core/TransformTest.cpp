// Transforms: local/world maps with rotation, scale and z; re-parenting;
// sibling order; rectangles with anchors.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "tests/engine/core/CoreTest.hpp"

using namespace fr;
using namespace frtest;

namespace {

constexpr float kEps = 1e-3f;

void expectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, kEps) << what;
    EXPECT_NEAR(a.y, b.y, kEps) << what;
    EXPECT_NEAR(a.z, b.z, kEps) << what;
}

class Transforms : public CoreTest {
protected:
    // Parent at (10, 20, 5), turned 90 degrees, scaled 2 in x and y.
    Transform& parent() {
        // Made on first use and kept, so a test that calls parent() several times gets the same
        // object, and one that does not has no extra root.
        if (!parent_) {
            parent_ = GameObject::Create("Parent");
            parent_->transform().setLocalPosition({10, 20, 5});
            parent_->transform().setLocalRotation(90);
            parent_->transform().setLocalScale({2, 2, 1});
        }
        return parent_->transform();
    }
    GameObject* parent_ = nullptr;
};

TEST_F(Transforms, ChildWorldPoseComposesParentRotationScaleAndZ) {
    Transform& c = GameObject::Create("Child", &parent())->transform();
    c.setLocalPosition({1, 0, 3});
    c.setLocalRotation(30);
    // (1, 0) scaled by 2 is (2, 0), turned 90 degrees (0, 2), then moved by (10, 20) to (10, 22).
    // z just adds up: 5 + 3 = 8.
    expectNear(c.position(), {10, 22, 8}, "position");
    EXPECT_NEAR(c.rotation(), 120, kEps);
    expectNear(c.lossyScale(), {2, 2, 1}, "scale");
    expectNear(c.TransformPoint({1, 0, 0}), c.position() + Vec3{2 * std::cos(120 * kDeg2Rad), 2 * std::sin(120 * kDeg2Rad), 0},
               "TransformPoint");
}

TEST_F(Transforms, WorldAndLocalRoundTrip) {
    Transform& mid = GameObject::Create("Mid", &parent())->transform();
    mid.setLocalPosition({3, -4, 1});
    mid.setLocalRotation(-35);
    // Different scales in x and y catch a map that applies scale and rotation in the wrong order.
    mid.setLocalScale({0.5f, 1.5f, 1});
    Transform& leaf = GameObject::Create("Leaf", &mid)->transform();

    const Vec3 points[] = {{0, 0, 0}, {100, -50, 2}, {-7.5f, 3.25f, -1}};
    for (Vec3 w : points) {
        leaf.setPosition(w);
        expectNear(leaf.position(), w, "setPosition then position");
        expectNear(mid.InverseTransformPoint(w), leaf.localPosition(), "InverseTransformPoint");
        expectNear(mid.TransformPoint(leaf.localPosition()), w, "TransformPoint");
    }
    // Mid is turned 90 - 35 = 55 degrees in the world, so the leaf's local turn has to become -10.
    leaf.setRotation(45);
    EXPECT_NEAR(leaf.rotation(), 45, kEps);
}

TEST_F(Transforms, SetParentKeepsTheWorldPoseWhenAsked) {
    Transform& t = GameObject::Create("T")->transform();
    t.setLocalPosition({50, 60, 7});
    t.setLocalRotation(10);
    // Keeping the world pose means new local values: the offset (40, 40) turned back 90 degrees
    // and halved is (20, -20), z is 7 - 5 = 2, rotation -80 and scale 0.5.
    t.SetParent(&parent(), true);
    EXPECT_EQ(t.parent(), &parent());
    expectNear(t.position(), {50, 60, 7}, "world position stays");
    EXPECT_NEAR(t.rotation(), 10, kEps);
    expectNear(t.lossyScale(), {1, 1, 1}, "world scale stays");

    t.SetParent(nullptr, true);
    expectNear(t.position(), {50, 60, 7}, "back to the root");
    EXPECT_EQ(t.parent(), nullptr);
}

TEST_F(Transforms, SetParentKeepsTheLocalPoseOtherwise) {
    Transform& t = GameObject::Create("T")->transform();
    t.setLocalPosition({1, 0, 3});
    t.SetParent(&parent(), false);
    expectNear(t.localPosition(), {1, 0, 3}, "local stays");
    expectNear(t.position(), {10, 22, 8}, "world follows the parent");
}

TEST_F(Transforms, CannotBeParentedUnderItsOwnChild) {
    LogCapture log;
    Transform& a = GameObject::Create("A")->transform();
    Transform& b = GameObject::Create("B", &a)->transform();
    // A loop of parents would have no root, so the call is refused with one logged error and both
    // links stay as they were.
    a.SetParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_EQ(b.parent(), &a);
    EXPECT_EQ(log.errors().size(), 1u);
}

std::string order(const Transform& t) {
    std::string s;
    for (int i = 0; i < t.childCount(); ++i) s += t.GetChild(i)->gameObject()->name;
    return s;
}

TEST_F(Transforms, SiblingOrder) {
    Transform& p = GameObject::Create("P")->transform();
    Transform* a = &GameObject::Create("a", &p)->transform();
    Transform* b = &GameObject::Create("b", &p)->transform();
    Transform* c = &GameObject::Create("c", &p)->transform();
    EXPECT_EQ(order(p), "abc");
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    c->SetAsFirstSibling();
    EXPECT_EQ(order(p), "cab");
    c->SetAsLastSibling();
    EXPECT_EQ(order(p), "abc");
    // The index is the place after the move: without a the list is "bc", and a put in at 1 gives
    // "bac".
    a->SetSiblingIndex(1);
    EXPECT_EQ(order(p), "bac");
    // An index past the end is cut to the last place, here 2.
    b->SetSiblingIndex(99);
    EXPECT_EQ(order(p), "acb");
    EXPECT_EQ(b->GetSiblingIndex(), 2);
    EXPECT_EQ(p.GetChild(3), nullptr);
    // A re-parented object becomes the last child.
    Transform& d = GameObject::Create("d")->transform();
    d.SetParent(&p);
    EXPECT_EQ(order(p), "acbd");
    a->SetParent(nullptr);
    EXPECT_EQ(order(p), "cbd");
}

TEST_F(Transforms, StretchedAnchorsSizeAgainstTheParent) {
    Transform& canvas = GameObject::Create("Canvas")->transform();
    canvas.setRect({{720, 1280}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
    Transform& panel = GameObject::Create("Panel", &canvas)->transform();
    panel.setRect({{-20, -40}, {0.5f, 0.5f}, {0, 0}, {1, 1}});  // full stretch with a margin
    // Between anchors 0 and 1 the size is the parent's plus the delta: 720 - 20 by 1280 - 40.
    EXPECT_EQ(panel.size(), (Vec2{700, 1240}));

    Transform& strip = GameObject::Create("Strip", &panel)->transform();
    // Both anchors have y = 1, so the height is the plain 100, while the width still stretches
    // with the panel.
    strip.setRect({{0, 100}, {0.5f, 1}, {0, 1}, {1, 1}});  // full width along the top edge
    EXPECT_EQ(strip.size(), (Vec2{700, 100}));
    // The pivot (top centre) sits at the panel's top edge.
    expectNear(strip.localPosition(), {0, 620, 0}, "anchored to the top");
    Rect r = strip.localRect();
    // The rectangle is measured from the pivot: left is -0.5 * 700 = -350, bottom is -1 * 100 =
    // -100.
    EXPECT_FLOAT_EQ(r.x, -350);
    EXPECT_FLOAT_EQ(r.y, -100);
}

TEST_F(Transforms, AnchoredPositionIsMeasuredFromTheAnchor) {
    Transform& canvas = GameObject::Create("Canvas")->transform();
    canvas.setRect({{720, 1280}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
    canvas.setLocalPosition({360, 640, 0});
    Transform& button = GameObject::Create("Button", &canvas)->transform();
    button.setRect({{80, 80}, {1, 1}, {1, 1}, {1, 1}});  // top-right corner
    button.setAnchoredPosition({-10, -10});
    // Measured from the canvas centre, its pivot, the corner is at (360, 640); -10 on each axis
    // gives (350, 630).
    expectNear(button.localPosition(), {350, 630, 0}, "local");
    expectNear(button.position(), {710, 1270, 0}, "world");
    button.setLocalPosition({0, 0, 2});
    // The way back takes the corner off again: 0 - 360 and 0 - 640. z has no part in anchoring and
    // is kept.
    EXPECT_EQ(button.anchoredPosition(), (Vec2{-360, -640}));
    EXPECT_FLOAT_EQ(button.localPosition().z, 2);

    // Resizing the parent moves an anchored child with its corner.
    button.setAnchoredPosition({-10, -10});
    canvas.setSizeDelta({1000, 1000});
    // The corner is now at (500, 500), so the kept offset of -10 gives 490; z is still the 2 set
    // above.
    expectNear(button.localPosition(), {490, 490, 2}, "after resize");
}

TEST_F(Transforms, VersionChangesWithEveryMove) {
    Transform& t = GameObject::Create("T")->transform();
    unsigned v = t.version();
    t.setPosition({1, 2, 0});
    EXPECT_NE(t.version(), v);
    // Read again so that the rotation is checked by itself; versions are compared for difference,
    // not for order.
    v = t.version();
    t.setLocalRotation(5);
    EXPECT_NE(t.version(), v);
}

}  // namespace
