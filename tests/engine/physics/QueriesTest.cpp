// Point, ray and 3-D box queries.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/physics/BoxCollider.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/Physics2D.hpp"
#include "tests/engine/physics/PhysicsTest.hpp"

using namespace fr;
using namespace frtest;
using ::testing::ElementsAre;

namespace {

// All shapes but "Far" cover or surround the origin, so the result turns on the order, the
// duplicates and the disabled ones. The list must hold one entry for the capsule although three
// fixtures make it up, and it must leave out both a collider switched off by itself and one whose
// object is inactive.
TEST_F(PhysicsTest, PhysicsPointQueryGivesEachOverlappingColliderOnceInCreationOrder) {
    auto* capsule = object("Capsule", {0, 0, 0})->AddComponent<CapsuleCollider2D>();  // three fixtures
    capsule->size = {1, 3};
    auto* trigger = box(object("Trigger", {0.2f, 0, 0}), {2, 2}, true);
    GameObject* moving = object("Moving", {0, 0.3f, 0});
    // Without gravity the body stays over the queried point.
    moving->AddComponent<Rigidbody2D>()->gravityScale = 0;
    auto* circle = moving->AddComponent<CircleCollider2D>();
    box(object("Far", {5, 0, 0}), {1, 1});
    box(object("Off", {0, 0, 0}), {1, 1})->setEnabled(false);
    GameObject* hidden = object("Hidden", {0, 0, 0});
    box(hidden, {1, 1});
    hidden->SetActive(false);

    EXPECT_THAT(Physics2D::OverlapPointAll({0, 0}), ElementsAre(capsule, trigger, circle));
    // The capsule is 1 wide and 3 high, so its caps have radius 0.5 around y = 1 and y = -1; y =
    // 1.2 lies in the upper one, while the trigger ends at y = 1.
    EXPECT_THAT(Physics2D::OverlapPointAll({0, 1.2f}), ElementsAre(capsule));  // in the top cap
    EXPECT_TRUE(Physics2D::OverlapPointAll({3, 3}).empty());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), capsule);
    // The trigger is 2 wide around x = 0.2 and so ends at x = 1.2, between the two probes.
    EXPECT_TRUE(trigger->OverlapPoint({1.1f, 0}));
    EXPECT_FALSE(trigger->OverlapPoint({1.3f, 0}));
}

TEST_F(PhysicsTest, PhysicsRaycastFindsTheNearestColliderAndStartsInside) {
    auto* near = box(object("Near", {3, 0, 0}), {1, 1});
    box(object("Far", {6, 0, 0}), {1, 1});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near);
    // The near box is 1 wide around x = 3, so its left face is at 2.5; the ray of length 2 below
    // stops short of it.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 2));  // too short
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 10));
    RaycastHit2D inside = Physics2D::Raycast({3, 0}, {0, 0}, 0);  // zero length at a point
    EXPECT_EQ(inside.collider, near);
    EXPECT_EQ(inside.distance, 0);
}

TEST_F(PhysicsTest, PhysicsRay3HitsTheNearestActiveBoxInItsObjectsFrame) {
    GameObject* a = object("A", {0, 0, 5});
    auto* boxA = a->AddComponent<BoxCollider>();
    boxA->size = {2, 2, 2};
    GameObject* b = object("B", {0, 0, 1});  // nearer, but inactive
    b->AddComponent<BoxCollider>();
    b->SetActive(false);
    GameObject* c = object("C", {10, 0, 0});
    c->transform().setLocalScale({4, 4, 4});
    c->transform().setRotation(45);
    auto* boxC = c->AddComponent<BoxCollider>();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray3{{0.5f, 0.5f, -10}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider, boxA);
    EXPECT_NEAR(hit.distance, 14, 1e-4f);  // front face at z = 4
    EXPECT_NEAR(hit.point.z, 4, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    // The face is 14 away, so a limit of 13.9 must end the ray before it.
    EXPECT_FALSE(Physics::Raycast(Ray3{{0.5f, 0.5f, -10}, {0, 0, 1}}, 13.9f, hit));
    EXPECT_FALSE(Physics::Raycast(Ray3{{1.5f, 0, -10}, {0, 0, 1}}, hit));
    // Rotated by 45 degrees and scaled 4: the corner reaches 2 * sqrt(2) along x.
    EXPECT_TRUE(Physics::Raycast(Ray3{{12.7f, 0, -10}, {0, 0, 1}}, hit));
    // Unrotated, the box would end at x = 12, so the hit at 12.7 needs the rotation to be applied.
    EXPECT_EQ(hit.collider, boxC);
    // Offset (2, 1.9) from the centre: in the turned square |x| + |y| may reach about 2.83, and
    // 3.9 is outside.
    EXPECT_FALSE(Physics::Raycast(Ray3{{12.0f, 1.9f, -10}, {0, 0, 1}}, hit));
}

}  // namespace
