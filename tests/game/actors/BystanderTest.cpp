// The bystander's rules: bombs, enemies, the hero, barriers and arrows.
#include <gtest/gtest.h>

#include "tests/game/actors/ActorFixture.hpp"

using namespace actortest;
using game::Other;

namespace {

class Bystander : public ActorTest {};

// The death animation starts at once, the loss later. The checks fall at 33 and 39 steps, on
// either side of the 36 steps that make 0.6 s.
TEST_F(Bystander, BombKillsHerAndLosesZeroPointSixSecondsLater) {
    Other* g = bystander();
    frtest::steps(1);
    g->OnCollisionEnter2D(tagged("bom"));
    EXPECT_EQ(track(g, 1), "z_chet");
    seconds(0.55f);
    EXPECT_FALSE(controller->isFalse);
    EXPECT_TRUE(g->gameObject()->activeSelf());
    seconds(0.1f);
    EXPECT_TRUE(controller->isFalse);
    EXPECT_FALSE(g->gameObject()->activeSelf());
}

// Each pass builds its own bystander in the same level. The second touch comes through the other
// handler, so the guard has to hold across contacts and triggers alike.
TEST_F(Bystander, KilledByAnEnemyOnceVanishingOnlyWithIsObj) {
    for (bool isObj : {false, true}) {
        SCOPED_TRACE(isObj ? "isObj" : "stays");
        Other* g = bystander();
        g->isObj = isObj;
        frtest::steps(1);
        g->OnCollisionEnter2D(tagged("obj"));
        g->OnTriggerEnter2D(tagged("obj"));  // ignored: already dead
        EXPECT_TRUE(g->isDie);
        EXPECT_EQ(g->strMove, "z_chet");
        seconds(0.6f);
        EXPECT_EQ(g->gameObject()->activeSelf(), !isObj);
        if (!isObj) { EXPECT_EQ(track(g, 1), "z_chet"); }
    }
}

// The barrier flips speed and facing together, 1 to -1. The scene is then stopped by hand through
// isPlay, and the walk has to be on track 0 within 0.9 s.
TEST_F(Bystander, WalkingOneTurnsAtBarriersAndReplaysTheWalkOnceStopped) {
    Other* g = bystander();
    g->isMove = true;
    g->speed = 1;
    frtest::steps(1);
    g->OnCollisionEnter2D(tagged("bar"));
    EXPECT_EQ(g->speed, -1);
    EXPECT_LT(g->transform().localScale().x, 0);
    level->isPlay = true;
    seconds(0.9f);
    EXPECT_EQ(track(g, 0), "z_walk");
}

// isMove is left unset here, unlike in the walking test. The x position is compared exactly, so
// even a tiny drift over the 30 steps would fail.
TEST_F(Bystander, StandingOneIgnoresBarriersAndArrowsMoveNothing) {
    Other* g = bystander();
    frtest::steps(1);
    fr::Vec3 at = g->transform().position();
    g->OnCollisionEnter2D(tagged("bar"));
    g->OnCollisionEnter2D(tagged("arrow"));
    EXPECT_EQ(g->speed, 1);
    seconds(0.5f);
    EXPECT_EQ(g->transform().position().x, at.x);
    EXPECT_GT(g->transform().localScale().x, 0);
}

// Both win animations use track 1 and differ only in the loop flag, so the test reads the track
// entry itself and not just its name.
TEST_F(Bystander, MeetingTheHeroLoopsTheWinThenPlaysItOnce) {
    Other* g = bystander();
    g->isWalk = true;
    frtest::steps(1);
    g->OnCollisionEnter2D(tagged("man"));
    EXPECT_EQ(track(g, 1), "z_win");
    EXPECT_TRUE(g->gameObject()->GetComponent<fr::SkeletonAnimation>()->state().GetCurrent(1)->loop);
    EXPECT_LT(g->transform().localScale().x, 0);
    seconds(0.6f);
    EXPECT_FALSE(g->gameObject()->GetComponent<fr::SkeletonAnimation>()->state().GetCurrent(1)->loop);
    EXPECT_EQ(g->strMove, "z_win");
}

// The builder does not link the hero, so man is set by hand. The hero's isPlay is read before
// another step runs, because his own update clears that request.
TEST_F(Bystander, LostObjectLosesAtOnceAndIdlesTheHero) {
    game::ManCollider* m = hero();
    Other* g = bystander();
    g->man = m;
    frtest::steps(1);
    g->OnCollisionEnter2D(tagged("lost"));
    EXPECT_TRUE(controller->isFalse);
    EXPECT_TRUE(level->isPlay);
    EXPECT_TRUE(m->isPlay);
}

}  // namespace
