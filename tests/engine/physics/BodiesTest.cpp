// Bodies: gravity, body type switches, constraints, transform sync both
// ways, activation, destruction, bad sizes and scale.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/core/Engine.hpp"
#include "engine/physics/Physics2D.hpp"
#include "tests/engine/physics/PhysicsTest.hpp"

using namespace fr;
using namespace frtest;

namespace {

// Exercises rigid bodies and their colliders through the components a game script would use, then
// compares transforms, velocities, point queries and the world's body and fixture counts. The
// steps helper counts frames of 1/60 s, not physics steps, which are 0.02 s long. Data flows both
// ways: simulation moves the transforms, while changes to transforms, fields or activation have to
// reach the world. Several tests query straight after a change without running a frame, so a query
// must bring the world up to date by itself.
TEST_F(PhysicsTest, PhysicsDynamicBodyFallsWithGravityAndWritesItsPoseBack) {
    Rigidbody2D* rb = fallingBox("Body", {0, 10, 0});
    steps(60);  // one second: 50 steps of 0.02 s
    float y = rb->transform().position().y;
    // The formula gives a fall of 4.905. Updating the speed before the position in each of the 50
    // steps would give 9.81 * 0.0004 * 1275 = 5.003, and the tolerance leaves room for that.
    EXPECT_NEAR(y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.1f);
    EXPECT_NEAR(rb->mass(), 1.0f, 1e-4f);  // unit box, density 1
}

// The level scripts switch a body to kinematic by setter or by writing the field.
class PhysicsKinematic : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PhysicsKinematic, SwitchToKinematicStopsGravity) {
    Rigidbody2D* rb = fallingBox("Body", {0, 10, 0});
    steps(20);
    // True goes through the setter, false writes the plain field; both must end in the same state.
    if (GetParam()) rb->setBodyType(1);
    else rb->bodyType = 1;
    // Gives a plain field write a frame to take effect before the reference height is read.
    steps(1);
    float y = rb->transform().position().y;
    steps(60);
    EXPECT_FLOAT_EQ(rb->transform().position().y, y);
    // The speed gained while falling must be dropped as well, since a kinematic body keeps moving
    // by its velocity.
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));
}
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsKinematic, ::testing::Values(true, false),
                         [](const auto& c) { return c.param ? "Setter" : "FieldWrite"; });

TEST_F(PhysicsTest, PhysicsKinematicBodyMovesByVelocityAndIsNotPushed) {
    Rigidbody2D* k = fallingBox("Platform", {0, 0, 0});
    k->bodyType = Rigidbody2D::Kinematic;
    // Set after the body type, because a switch to kinematic is expected to clear the velocity.
    k->setVelocity({1, 0});
    // Two unit boxes touch at a distance of 1, so this one falls 0.2 and then presses on the
    // platform, which must not sink.
    fallingBox("Falling", {0, 1.2f, 0});  // lands on the platform
    steps(60);
    EXPECT_NEAR(k->transform().position().x, 1.0f, 0.03f);
    EXPECT_NEAR(k->transform().position().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, PhysicsFreezeAllStopsMotionAndSingleAxisFreezesHoldTheirAxis) {
    Rigidbody2D* all = fallingBox("All", {0, 5, 0});
    all->transform().setRotation(30);
    all->constraints = Rigidbody2D::FreezeAll;
    // The speeds are given after the freeze, so the test also shows that they cannot move or turn
    // a frozen body.
    all->setVelocity({3, 3});
    all->setAngularVelocity(90);
    Rigidbody2D* xOnly = fallingBox("X", {10, 5, 0});
    xOnly->constraints = Rigidbody2D::FreezePositionX;
    xOnly->setVelocity({3, 0});
    steps(60);
    EXPECT_EQ(all->transform().position(), Vec3(0, 5, 0));
    EXPECT_NEAR(all->transform().rotation(), 30, 1e-4f);
    EXPECT_FLOAT_EQ(xOnly->transform().position().x, 10);
    // Free fall covers about 4.9 in this second, so a height of 5 ends close to 0.
    EXPECT_LT(xOnly->transform().position().y, 1);  // still falls
}

TEST_F(PhysicsTest, PhysicsMovedTransformTeleportsBodyAndKeepsVelocity) {
    Rigidbody2D* rb = fallingBox("Body", {0, 0, 0});
    // Without gravity the height can change only through the teleport.
    rb->gravityScale = 0;
    rb->setVelocity({1, 0});
    steps(6);
    rb->transform().setPosition({5, 5, 0});
    // Three frames are 0.05 s; at speed 1 the body drifts about 0.05 beyond x = 5, hence the
    // window up to 5.1.
    steps(3);  // crosses at least one step
    Vec2 p = rb->transform().position().xy();
    EXPECT_GT(p.x, 5.0f);
    EXPECT_LT(p.x, 5.1f);
    EXPECT_NEAR(p.y, 5.0f, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-4f);
    // The collider must have moved as well, not just the transform.
    EXPECT_EQ(Physics2D::OverlapPoint({5.05f, 5}), rb->gameObject()->GetComponent<Collider2D>());
}

TEST_F(PhysicsTest, PhysicsMovingAParentMovesStaticCollidersAndChildBodies) {
    GameObject* parent = object("Parent", {0, 0, 0});
    GameObject* wall = object("Wall", {0, 0, 0}, &parent->transform());
    auto* wallBox = box(wall, {1, 1});
    steps(1);
    ASSERT_EQ(Physics2D::OverlapPoint({0, 0}), wallBox);
    parent->transform().setPosition({3, 0, 0});
    parent->transform().setLocalScale({2, 2, 1});
    // No frame runs between the move and this query, so the parent's change has to reach the
    // child's static collider here.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // Doubled, the box reaches from 2 to 4. With the move but not the scale it would end at 3.5
    // and miss this point.
    EXPECT_EQ(Physics2D::OverlapPoint({3.9f, 0}), wallBox);  // 2 x 2 now
}

TEST_F(PhysicsTest, PhysicsSizesAreLocalUnitsScaledByTheObject) {
    GameObject* canvas = object("Canvas", {0, 0, 0});
    canvas->transform().setLocalScale({0.01f, 0.01f, 1});
    GameObject* marker = object("Marker", {0, 0, 0}, &canvas->transform());
    marker->transform().setLocalPosition({200, 0, 0});  // 2 world units right
    auto* c = marker->AddComponent<CircleCollider2D>();
    c->radius = 50;  // 0.5 world units
    // The circle's edge lies at 2 + 0.5 = 2.5, and the two probes sit 0.05 on either side of it.
    EXPECT_EQ(Physics2D::OverlapPoint({2.45f, 0}), c);
    EXPECT_EQ(Physics2D::OverlapPoint({2.55f, 0}), nullptr);
}

TEST_F(PhysicsTest, PhysicsDeactivatedObjectLeavesTheWorldAndComesBack) {
    GameObject* ground = object("Ground", {0, 0, 0});
    box(ground, {10, 1});
    Rigidbody2D* rb = fallingBox("Body", {0, 3, 0});
    steps(2);
    ASSERT_EQ(physics().bodyCount(), 2u);
    rb->gameObject()->SetActive(false);
    steps(1);
    EXPECT_EQ(physics().bodyCount(), 1u);
    // An inactive object still has a position, but a query there finds nothing.
    EXPECT_EQ(Physics2D::OverlapPoint(rb->transform().position().xy()), nullptr);
    ground->SetActive(false);
    // Counted without running a frame: switching off the ground shows at once.
    EXPECT_EQ(physics().bodyCount(), 0u);
    ground->SetActive(true);
    rb->gameObject()->SetActive(true);
    steps(120);
    EXPECT_EQ(physics().bodyCount(), 2u);
    EXPECT_NEAR(rb->transform().position().y, 1.0f, 0.05f);  // landed on the restored ground
    Destroy(rb->gameObject());
    steps(1);
    EXPECT_EQ(physics().bodyCount(), 1u);
}

TEST_F(PhysicsTest, PhysicsCollidersOfAChildMoveWithTheAncestorsBody) {
    GameObject* hero = object("Hero", {0, 5, 0});
    auto* rb = hero->AddComponent<Rigidbody2D>();
    GameObject* feet = object("Feet", {0, 0, 0}, &hero->transform());
    feet->transform().setLocalPosition({0, -1, 0});
    auto* feetBox = box(feet, {1, 1});
    steps(1);
    // The collider belongs to the nearest body above it, here on the parent, so the two objects
    // share one body in the world.
    EXPECT_EQ(feetBox->attachedRigidbody(), rb);
    EXPECT_EQ(physics().bodyCount(), 1u);
    steps(30);
    float heroY = hero->transform().position().y;
    EXPECT_LT(heroY, 5);
    // The feet keep their offset of 1 below the hero while it falls.
    EXPECT_EQ(Physics2D::OverlapPoint({0, heroY - 1}), feetBox);
    // Without the body the collider turns static where it is.
    Destroy(rb);
    steps(1);
    EXPECT_EQ(feetBox->attachedRigidbody(), nullptr);
    float y = hero->transform().position().y;
    steps(30);
    EXPECT_FLOAT_EQ(hero->transform().position().y, y);
}

TEST_F(PhysicsTest, PhysicsZeroOrNegativeSizeLogsOnceNamingTheObjectAndIsSkipped) {
    LogCapture log;
    GameObject* parent = object("Level", {0, 0, 0});
    GameObject* flat = object("Flat", {0, 0, 0}, &parent->transform());
    auto* bad = box(flat, {0, 1});
    auto* neg = object("Neg", {3, 0, 0})->AddComponent<CircleCollider2D>();
    neg->radius = -1;
    box(object("Fine", {6, 0, 0}), {1, 1});
    steps(10);
    // Ten frames and still one error per object, so a bad size is not reported again each time it
    // is met.
    ASSERT_EQ(log.errors().size(), 2u);
    // The message gives the path from the parent down, which tells apart objects with equal names.
    EXPECT_NE(log.errors()[0].find("Level/Flat"), std::string::npos);
    EXPECT_NE(log.errors()[1].find("Neg"), std::string::npos);
    EXPECT_EQ(physics().fixtureCount(), 1u);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    bad->size = {1, 1};  // a script fixes it: the collider appears
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), bad);
}

TEST_F(PhysicsTest, PhysicsScaledToZeroIsSilentAndGrowsBack) {
    LogCapture log;
    GameObject* g = object("Pop", {0, 0, 0});
    // A scale of zero is a normal state, as in a pop-in animation, so unlike a size of zero it
    // must not log an error.
    g->transform().setLocalScale({0, 0, 1});
    auto* c = box(g, {1, 1});
    steps(2);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    g->transform().setLocalScale({1, 1, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c);
    EXPECT_TRUE(log.errors().empty());
}

TEST_F(PhysicsTest, PhysicsWorldResetForgetsEverything) {
    fallingBox("A", {0, 0, 0});
    box(object("B", {0, -2, 0}), {4, 1});
    steps(3);
    Engine::reset();
    EXPECT_EQ(physics().bodyCount(), 0u);
    Rigidbody2D* rb = fallingBox("C", {0, 0, 0});
    steps(3);
    // Only the new body is counted: neither the old box nor the static one comes back once frames
    // run again.
    EXPECT_EQ(physics().bodyCount(), 1u);
    EXPECT_LT(rb->transform().position().y, 0);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, PhysicsUnsimulatedBodyHoldsStillAndLeavesQueries) {
    Rigidbody2D* rb = fallingBox("Parked", {0, 3, 0});
    rb->setSimulated(false);
    steps(30);
    EXPECT_FLOAT_EQ(rb->transform().position().y, 3);
    // The body is still active, but while it is not simulated queries must not find it.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), nullptr);
    rb->simulated = true;  // a direct write reaches the body before the next step
    steps(30);
    EXPECT_LT(rb->transform().position().y, 3);
}

TEST_F(PhysicsTest, PhysicsKinematicMovePositionArrivesInOneStepAndStops) {
    Rigidbody2D* rb = fallingBox("Slider", {0, 0, 0});
    rb->setBodyType(Rigidbody2D::Kinematic);
    steps(1);
    rb->MovePosition({2, 1});
    // Covering (2, 1) in one step of 0.02 s takes a velocity of (100, 50), which must be gone
    // again afterwards.
    steps(2);  // one step
    EXPECT_NEAR(rb->transform().position().x, 2, 1e-4f);
    EXPECT_NEAR(rb->transform().position().y, 1, 1e-4f);
    EXPECT_EQ(rb->velocity(), Vec2(0, 0));
    // Eight units in 0.02 s would need a speed of 400.
    rb->MovePosition({10, 1});  // too far for one step: a jump
    steps(2);
    EXPECT_NEAR(rb->transform().position().x, 10, 1e-4f);
}

}  // namespace
