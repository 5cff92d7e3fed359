// The enemy's rules: armed and ordinary enemies meeting the hero, fights
// between enemies, bystanders, bombs and barriers.
#include <gtest/gtest.h>

#include "tests/game/actors/ActorFixture.hpp"

using namespace actortest;
using game::ObjCollider;

namespace {

class Enemy : public ActorTest {};

// One row per pairing of enemy kind and handler. In all four rows heroGone equals armed: only an
// armed enemy makes the hero vanish.
struct MeetCase {
    const char* name;
    bool armed, trigger;
    bool heroGone;  // 0.2 s after the meeting
};

class EnemyMeetsHero : public Enemy, public ::testing::WithParamInterface<MeetCase> {};

// The checks fall 0.1, 0.15, 0.3, 1.9 and 2.1 s after the first meeting. The second meeting comes
// at 0.3 s; if it started the wait again, the loss would come at about 2.3 s and the last check
// would fail.
TEST_P(EnemyMeetsHero, AttacksOnceAndReportsTheLossTwoSecondsLater) {
    const MeetCase& k = GetParam();
    game::ManCollider* m = hero();
    ObjCollider* e = enemy(k.armed, {2, 0, 0}, -1);
    e->man = m;
    frtest::steps(1);
    auto meet = [&] { k.trigger ? e->OnTriggerEnter2D(m->gameObject()) : e->OnCollisionEnter2D(m->gameObject()); };
    // Read before the meeting, since a trigger meeting flips the sign and the later check compares
    // against the old facing.
    const float facing = e->transform().localScale().x;
    meet();
    EXPECT_EQ(track(e, 1), "z_attack");
    EXPECT_EQ(e->speed, k.trigger ? -1 : 0) << "a contact stands at once, a trigger a moment later";
    seconds(0.1f);
    EXPECT_EQ(e->speed, k.trigger ? -1 : 0);
    seconds(0.05f);
    EXPECT_EQ(e->speed, 0);
    seconds(0.15f);
    EXPECT_EQ(m->gameObject()->activeSelf(), !k.heroGone);
    if (k.trigger) { EXPECT_EQ(e->transform().localScale().x, -facing) << "turned to face the hero"; }
    meet();  // a second meeting changes nothing
    seconds(1.6f);
    EXPECT_FALSE(controller->isFalse);
    seconds(0.2f);
    EXPECT_TRUE(controller->isFalse);
}

// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, EnemyMeetsHero,
                         ::testing::Values(MeetCase{"ArmedContact", true, false, true},
                                           MeetCase{"ArmedTrigger", true, true, true},
                                           MeetCase{"OrdinaryContact", false, false, false},
                                           MeetCase{"OrdinaryTrigger", false, true, false}),
                         [](const auto& c) { return std::string(c.param.name); });

// Neither enemy has a body, so each side's contact is reported by hand. The armed one stands at
// 0.3 s and has its speed of 1 back by 1.1 s. isDead1 then marks its one fight as used, and
// another enemy leaves the walk on track 0 untouched.
TEST_F(Enemy, ArmedSurvivesAnotherEnemyAndWalksOnOrdinaryDies) {
    ObjCollider* armed = enemy(true, {0, 0, 0}, 1);
    ObjCollider* plain = enemy(false, {1, 0, 0}, -1);
    frtest::steps(1);
    armed->OnCollisionEnter2D(plain->gameObject());
    plain->OnCollisionEnter2D(armed->gameObject());
    EXPECT_EQ(track(armed, 0), "z_attack");
    EXPECT_EQ(track(plain, 0), "z_die");
    seconds(0.3f);
    EXPECT_FALSE(plain->gameObject()->activeSelf());
    EXPECT_EQ(armed->speed, 0);
    seconds(0.8f);
    EXPECT_EQ(armed->speed, 1);
    EXPECT_EQ(track(armed, 0), "move");
    EXPECT_EQ(track(armed, 1), "move");
    armed->OnCollisionEnter2D(tagged("obj"));
    EXPECT_TRUE(armed->isDead1);
    EXPECT_EQ(track(armed, 0), "move") << "the second fight is ignored";
}

// The barrier takes both speeds from 1 to -1. The trigger fight ends with the opposite of that, 1,
// whereas the contact fight in the test above gives back the speed the enemy had before.
TEST_F(Enemy, BarrierReversesBothSpeedsSoATriggerFightResumesTheOtherWay) {
    ObjCollider* armed = enemy(true, {0, 0, 0}, 1);
    frtest::steps(1);
    armed->OnCollisionEnter2D(tagged("bar"));
    EXPECT_EQ(armed->speed, -1);
    EXPECT_EQ(armed->speed1, -1);
    armed->OnTriggerEnter2D(tagged("obj"));
    seconds(1.1f);
    EXPECT_EQ(armed->speed, 1);
}

// The contact at time 0 would bring the loss at 2 s. The bomb comes at 0.5 s, the enemy is gone by
// 1.2 s, and the last check at 2.7 s is well past the moment the loss was due.
TEST_F(Enemy, BombedEnemyIgnoresBystandersAndItsPendingLossIsDropped) {
    game::ManCollider* m = hero();
    game::Other* girl = bystander();
    ObjCollider* e = enemy(false);
    e->man = m;
    frtest::steps(1);
    e->OnCollisionEnter2D(m->gameObject());
    seconds(0.5f);
    e->OnCollisionEnter2D(tagged("bom"));
    EXPECT_TRUE(e->isBom);
    e->OnCollisionEnter2D(girl->gameObject());
    EXPECT_FALSE(e->isDieOther);
    seconds(0.7f);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    seconds(1.5f);
    EXPECT_FALSE(controller->isFalse);
}

// The loss is checked at 82 and 94 steps, on either side of the 90 that make 1.5 s.
TEST_F(Enemy, MeetingTheBystanderStopsTheSceneAndLosesAfterOnePointFive) {
    game::ManCollider* m = hero();
    game::Other* girl = bystander();
    ObjCollider* e = enemy(true, {0, 0, 0}, 1);
    e->man = m;
    frtest::steps(1);
    e->OnCollisionEnter2D(girl->gameObject());
    EXPECT_FALSE(level->isPlay);
    seconds(0.25f);
    EXPECT_TRUE(level->isPlay);
    EXPECT_EQ(e->speed, 0);
    // One more step gives the hero an update in which to act on the idle request. He may pick
    // either of two idle animations, so both are accepted.
    frtest::steps(1);
    EXPECT_TRUE(track(m, 1) == "z_idle_1" || track(m, 1) == "z_idle_2") << "the hero was told to idle";
    seconds(1.1f);
    EXPECT_FALSE(controller->isFalse);
    seconds(0.2f);
    EXPECT_TRUE(controller->isFalse);
    EXPECT_TRUE(e->isPlay);
}

// The builder sets move to z_idle, so that is the name to look for. The checks at 0.9 and 1.1 s
// enclose the one-second mark, and the enemy must not shift although its speed is 1.
TEST_F(Enemy, StoppedSceneReplaysMoveOnBothTracksFromASecondOn) {
    ObjCollider* e = enemy(false, {0, 0, 0}, 1);
    frtest::steps(1);
    level->isPlay = true;
    fr::Vec3 at = e->transform().position();
    seconds(0.9f);
    EXPECT_EQ(e->transform().position().x, at.x);
    EXPECT_EQ(track(e, 1), "");
    seconds(0.2f);
    EXPECT_EQ(track(e, 0), "z_idle");
    EXPECT_EQ(track(e, 1), "z_idle");
}

}  // namespace
