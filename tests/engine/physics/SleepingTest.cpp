// Bodies at rest sleep (a step then costs what moves), and everything a
// script does to what holds a sleeping body up wakes it: it falls.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>

#include "engine/physics/Physics2D.hpp"
#include "tests/engine/physics/PhysicsTest.hpp"

using namespace fr;
using namespace frtest;

namespace {

struct Support {
    GameObject* shelf;      // a static collider
    Rigidbody2D* platform;  // a kinematic body
};

struct Case {
    const char* what;
    bool onPlatform;  // the box rests on the kinematic platform, else on the shelf
    std::function<void(Support&)> act;
};

class PhysicsSleep : public PhysicsTest, public ::testing::WithParamInterface<Case> {};

TEST_P(PhysicsSleep, ASleepingBodyFallsWhenItsSupportGoes) {
    Support s;
    s.shelf = object("Shelf", {0, 0, 0});
    box(s.shelf, {4, 0.5f});
    s.platform = fallingBox("Platform", {10, 0, 0});
    s.platform->bodyType = Rigidbody2D::Kinematic;
    Rigidbody2D* rb = fallingBox("Box", {GetParam().onPlatform ? 10.0f : 0.0f, 0.8f, 0});
    steps(150);  // lands and rests
    ASSERT_TRUE(rb->IsSleeping()) << "a body at rest sleeps";
    const Vec3 rest = rb->transform().position();
    GetParam().act(s);
    steps(30);
    Physics2D::setGravity({0, -9.81f});
    EXPECT_FALSE(rb->IsSleeping()) << GetParam().what;
    EXPECT_GT(Vec3::distance(rb->transform().position(), rest), 0.5f) << GetParam().what;
}

const Case kCases[] = {
    {"shelf switched off", false, [](Support& s) { s.shelf->GetComponent<BoxCollider2D>()->setEnabled(false); }},
    {"shelf deactivated", false, [](Support& s) { s.shelf->SetActive(false); }},
    {"shelf destroyed", false, [](Support& s) { Destroy(s.shelf); }},
    {"shelf moved away", false,
     [](Support& s) {
         s.shelf->transform().setPosition({0, -5, 0});
     }},
    {"shelf made a trigger", false, [](Support& s) { s.shelf->GetComponent<BoxCollider2D>()->isTrigger = true; }},
    {"platform teleported", true,
     [](Support& s) {
         s.platform->transform().setPosition({10, -5, 0});
     }},
    {"platform unsimulated", true, [](Support& s) { s.platform->setSimulated(false); }},
    {"platform destroyed", true, [](Support& s) { Destroy(s.platform->gameObject()); }},
    {"gravity turned upwards", false,
     [](Support&) {
         Physics2D::setGravity({0, 9.81f});
     }},
};
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsSleep, ::testing::ValuesIn(kCases), [](const auto& c) {
    std::string n;
    for (char ch : std::string(c.param.what)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return n;
});

}  // namespace
