// Contact callbacks: solid landings, triggers, switched-off colliders, the
// tag of the other object, and what callbacks may do to later contacts.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "tests/engine/physics/PhysicsTest.hpp"

using namespace fr;
using namespace frtest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct GroundCase {
    const char* name;
    bool trigger;
    bool enabled;
    int collisions, triggers;
    bool restsOnGround;
};

class PhysicsGround : public PhysicsTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(PhysicsGround, FallingBodyMeetsGroundAsSolidTriggerOrNothing) {
    const GroundCase& k = GetParam();
    GameObject* ground = object("Ground", {0, 0, 0});
    ground->tag = "ground";
    box(ground, {10, 1}, k.trigger)->setEnabled(k.enabled);
    auto* groundLog = ground->AddComponent<ContactLog>();
    Rigidbody2D* body = fallingBox("Body", {0, 3, 0});
    body->gameObject()->tag = "man";
    auto* bodyLog = body->gameObject()->AddComponent<ContactLog>();

    steps(120);  // two seconds

    EXPECT_EQ(int(bodyLog->collisions.size()), k.collisions);
    EXPECT_EQ(int(groundLog->collisions.size()), k.collisions);
    EXPECT_EQ(int(bodyLog->triggers.size()), k.triggers);
    EXPECT_EQ(int(groundLog->triggers.size()), k.triggers);
    if (k.collisions + k.triggers > 0) {
        EXPECT_EQ(bodyLog->otherTags.front(), "ground");
        EXPECT_EQ(groundLog->otherTags.front(), "man");
    }
    float y = body->transform().position().y;
    if (k.restsOnGround) {
        EXPECT_NEAR(y, 1.0f, 0.05f);  // ground top 0.5 + half the box
    } else {
        EXPECT_LT(y, -5.0f);  // fell through
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsGround,
                         ::testing::Values(GroundCase{"Solid", false, true, 1, 0, true},
                                           GroundCase{"Trigger", true, true, 0, 1, false},
                                           GroundCase{"Disabled", false, false, 0, 0, false}),
                         [](const auto& c) { return std::string(c.param.name); });

// Every enabled component of both objects hears the contact; disabled ones do not.
TEST_F(PhysicsTest, PhysicsContactReachesEveryEnabledComponent) {
    GameObject* ground = object("Ground", {0, 0, 0});
    box(ground, {10, 1});
    Rigidbody2D* body = fallingBox("Body", {0, 2, 0});
    auto* a = body->gameObject()->AddComponent<ContactLog>();
    auto* b = body->gameObject()->AddComponent<ContactLog>();
    auto* off = body->gameObject()->AddComponent<ContactLog>();
    off->setEnabled(false);
    steps(90);
    EXPECT_THAT(a->collisions, ElementsAre("Ground"));
    EXPECT_THAT(b->collisions, ElementsAre("Ground"));
    EXPECT_THAT(off->collisions, IsEmpty());
}

// A bomb switches its collider off in its own callback: the other side of the
// same contact still hears it, a later contact of the bomb does not.
class Bomb : public ContactLog {
public:
    void OnCollisionEnter2D(GameObject* other) override {
        ContactLog::OnCollisionEnter2D(other);
        gameObject()->GetComponent<Collider2D>()->setEnabled(false);
        gameObject()->GetComponent<Rigidbody2D>()->setConstraints(Rigidbody2D::FreezeAll);
    }
};

TEST_F(PhysicsTest, PhysicsCallbackThatDisablesItsColliderDropsLaterContactsOnly) {
    // Two targets side by side, the bomb lands across both in the same step.
    GameObject* left = object("Left", {-0.6f, 0, 0});
    box(left, {1, 1});
    auto* leftLog = left->AddComponent<ContactLog>();
    GameObject* right = object("Right", {0.6f, 0, 0});
    box(right, {1, 1});
    auto* rightLog = right->AddComponent<ContactLog>();
    Rigidbody2D* bomb = fallingBox("Bomb", {0, 2, 0});
    auto* bombLog = bomb->gameObject()->AddComponent<Bomb>();

    steps(90);

    ASSERT_EQ(bombLog->collisions.size(), 1u);
    // Whichever target the bomb heard about also heard about the bomb; the other did not.
    EXPECT_EQ(leftLog->collisions.size() + rightLog->collisions.size(), 1u);
    const auto& heard = bombLog->collisions[0] == "Left" ? leftLog->collisions : rightLog->collisions;
    EXPECT_THAT(heard, ElementsAre("Bomb"));
    // Frozen where it exploded, collider off.
    float y = bomb->transform().position().y;
    steps(30);
    EXPECT_FLOAT_EQ(bomb->transform().position().y, y);
}

// Two runs of the same scene deliver the same callbacks in the same order.
TEST_F(PhysicsTest, PhysicsContactOrderIsTheSameOnEveryRun) {
    auto run = [] {
        Engine::reset();
        std::vector<std::string> order;
        struct Journal : Component {
            std::vector<std::string>* out = nullptr;
            void OnCollisionEnter2D(GameObject* o) override { out->push_back(gameObject()->name + ">" + o->name); }
        };
        GameObject* ground = GameObject::Create("Ground");
        ground->AddComponent<BoxCollider2D>()->size = {20, 1};
        ground->AddComponent<Journal>()->out = &order;
        for (int i = 0; i < 8; ++i) {
            GameObject* g = GameObject::Create("B" + std::to_string(i));
            g->transform().setPosition({-8.0f + 2 * i, 1.0f + 0.01f * (i % 3), 0});
            g->AddComponent<Rigidbody2D>();
            g->AddComponent<BoxCollider2D>();
            g->AddComponent<Journal>()->out = &order;
        }
        steps(30);
        return order;
    };
    auto first = run();
    EXPECT_EQ(first.size(), 16u);
    EXPECT_EQ(run(), first);
}

}  // namespace
