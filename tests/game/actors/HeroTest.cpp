// The hero's rules: enemy contacts once, the go-home sequence and its guard,
// turning triggers, stones and the walk itself under real physics.
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.hpp"
#include "tests/game/actors/ActorFixture.hpp"

using namespace actortest;
using game::ManCollider;

namespace {

class Hero : public ActorTest {};

// The first pass leaves the level stopped, so isPlay is cleared before the second. Otherwise the
// check that the contact stops the scene would hold from the start.
TEST_F(Hero, FirstEnemyContactStopsTheSceneAndTheSecondIsIgnored) {
    for (bool trigger : {false, true}) {
        SCOPED_TRACE(trigger ? "trigger" : "contact");
        level->isPlay = false;
        ManCollider* m = hero();
        frtest::steps(1);
        auto touch = [&](fr::GameObject* g) { trigger ? m->OnTriggerEnter2D(g) : m->OnCollisionEnter2D(g); };
        touch(tagged("obj"));
        EXPECT_TRUE(m->isDie);
        seconds(0.5f);
        EXPECT_TRUE(level->isPlay);
        EXPECT_EQ(m->speed, 0);
        EXPECT_EQ(track(m, 1), "z_chet_1");
        // A second enemy: no replay of the attack pose, no new death scheduled.
        m->Man->state().SetAnimation(1, "z_idle_1", true);
        touch(tagged("obj"));
        seconds(0.5f);
        EXPECT_EQ(track(m, 1), "z_idle_1");
        EXPECT_FALSE(controller->isFalse) << "the enemy reports the loss, not the hero";
    }
}

// With isPolice set, the contact plays the name in strPolice where the test above gets z_chet_1.
TEST_F(Hero, PoliceDeathUsesItsOwnAnimationOnContactOnly) {
    ManCollider* m = hero();
    m->isPolice = true;
    m->strPolice = "z_chet_2";
    frtest::steps(1);
    m->OnCollisionEnter2D(tagged("obj"));
    seconds(0.5f);
    EXPECT_EQ(track(m, 1), "z_chet_2");
}

// Home pictures and triggers of a go-home scene.
class HeroHome : public Hero {
protected:
    // Every test of this class begins just after the hero touched the win trigger, so its times
    // count from that touch. The pictures are linked before the touch because the sequence
    // switches them, and the single step before it lets the hero start up.
    void SetUp() override {
        Hero::SetUp();
        m = hero({0, 0, 0}, 1.5f);
        m->isHome = true;
        m->TriggerWin = tagged("win");
        m->Home = tagged("HomeClosed");
        m->Home1 = tagged("HomeOpen");
        m->Home2 = tagged("Door");
        m->Home1->SetActive(false);
        m->Home2->SetActive(false);
        frtest::steps(1);
        m->OnTriggerEnter2D(m->TriggerWin);
    }
    ManCollider* m = nullptr;
};

// The win sets speed to 0 and keeps 1.5 in speed1 for the walk to come. The test then sets speed
// to 2, a value none of the turns would give, so that any turn still at work would show, as -2 or
// 1.5 for example.
TEST_F(HeroHome, AfterWinBarriersAndTurnTriggersNoLongerTurnTheHero) {
    EXPECT_TRUE(m->isWin);
    EXPECT_TRUE(level->isWin);
    EXPECT_FALSE(m->TriggerWin->activeSelf());
    EXPECT_EQ(m->speed, 0);
    EXPECT_EQ(m->speed1, 1.5f);
    m->speed = 2;
    m->OnCollisionEnter2D(tagged("bar"));
    m->OnTriggerEnter2D(tagged("dropMan1"));
    m->OnTriggerEnter2D(tagged("dropMan"));
    m->OnTriggerEnter2D(tagged("drop1"));
    EXPECT_EQ(m->speed, 2);
    EXPECT_GT(m->transform().localScale().x, 0);
    EXPECT_EQ(track(m, 1), "z_go_home");
}

TEST_F(HeroHome, DoorsOpenAfterTwoSecondsAndTheHeroWalksOn) {
    seconds(2.1f);
    EXPECT_FALSE(m->Home->activeSelf());
    EXPECT_TRUE(m->Home1->activeSelf());
    EXPECT_TRUE(m->Home2->activeSelf());
    EXPECT_EQ(m->speed, 1.5f);
    // Inside: gone 0.2 s later, the home closed again behind it, the level won.
    m->OnTriggerEnter2D(tagged("home"));
    EXPECT_TRUE(level->isPlay);
    seconds(0.3f);
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_TRUE(m->Home->activeSelf());
    EXPECT_FALSE(m->Home2->activeSelf());
    EXPECT_TRUE(controller->isWin);
}

// The scene stops at 1 s, halfway through the wait. The checks come at 2.5 s, after the doors
// would have opened, and find everything as the win trigger left it.
TEST_F(HeroHome, DoorWaitDoesNothingOnceTheSceneStopped) {
    seconds(1.0f);
    level->isPlay = true;  // say an enemy reached the hero at the door
    seconds(1.5f);
    EXPECT_TRUE(m->Home->activeSelf());
    EXPECT_FALSE(m->Home1->activeSelf());
    EXPECT_FALSE(m->Home2->activeSelf());
    EXPECT_EQ(m->speed, 0);
    EXPECT_EQ(track(m, 1), "z_go_home");
}

// islv13 changes only the second half of the sequence: the open picture still appears, but speed
// stays 0 where the ordinary hero gets 1.5 back.
TEST_F(HeroHome, Level13HeroStaysAtTheOpenDoor) {
    m->islv13 = true;
    seconds(2.1f);
    EXPECT_TRUE(m->Home1->activeSelf());
    EXPECT_EQ(m->speed, 0);
}

struct FacingCase {
    const char* name;
    bool mirroredFirst;  // a barrier turned the hero before the trigger
    const char* trigger;
    float scaleX, speed;
};

class HeroFacing : public Hero, public ::testing::WithParamInterface<FacingCase> {};

TEST_P(HeroFacing, TurnTriggersSetFacingAndSpeedFromTheStartWhateverCameBefore) {
    const FacingCase& k = GetParam();
    ManCollider* m = hero({0, 0, 0}, 0.8f);
    // Set before the first step, so that the hero starts up with 0.9. A scale other than 1 also
    // shows that the turn keeps the size and changes only the sign of x.
    m->transform().setLocalScale({0.9f, 0.9f, 1});
    frtest::steps(1);
    if (k.mirroredFirst) m->OnCollisionEnter2D(tagged("bar"));
    m->OnTriggerEnter2D(tagged(k.trigger));
    EXPECT_FLOAT_EQ(m->transform().localScale().x, k.scaleX);
    EXPECT_FLOAT_EQ(m->transform().localScale().y, 0.9f);
    EXPECT_FLOAT_EQ(m->speed, k.speed);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeroFacing,
                         ::testing::Values(FacingCase{"AwayFromStart", false, "dropMan1", -0.9f, -0.8f},
                                           FacingCase{"AwayAfterBarrier", true, "dropMan1", -0.9f, -0.8f},
                                           FacingCase{"BackToStart", true, "dropMan", 0.9f, 0.8f},
                                           FacingCase{"StartKept", false, "dropMan", 0.9f, 0.8f}),
                         [](const auto& c) { return std::string(c.param.name); });

// The hero idles at once, but the scene runs on until the loss. The checks at 1.1 and 1.3 s
// enclose the 1.2 s wait.
TEST_F(Hero, StoneHitIdlesTheHeroAndLosesAfterOnePointTwoSeconds) {
    ManCollider* m = hero();
    frtest::steps(1);
    m->OnCollisionEnter2D(tagged("stone"));
    EXPECT_TRUE(track(m, 1) == "z_idle_1" || track(m, 1) == "z_idle_2");
    EXPECT_FALSE(m->isPlaySound) << "no clip set: nothing played, nothing latched";
    seconds(1.1f);
    EXPECT_FALSE(controller->isFalse);
    EXPECT_FALSE(level->isPlay);
    seconds(0.2f);
    EXPECT_TRUE(controller->isFalse);
    EXPECT_TRUE(level->isPlay);
}

// Counts how often isPlaySound goes from false to true, not the sound itself. The first hit sets
// the flag, and it has to stay set through the other two for the count to be 1.
TEST_F(Hero, StoneSoundPlaysOnlyForTheFirstHit) {
    ManCollider* m = hero();
    m->stoneSound = fr::AudioClip::Load("audio/stone.wav");
    frtest::steps(1);
    int plays = 0;
    for (int i = 0; i < 3; ++i) {
        bool before = m->isPlaySound;
        m->OnCollisionEnter2D(tagged("stone"));
        plays += (!before && m->isPlaySound);
    }
    EXPECT_EQ(plays, 1);
}

// The body is needed because the test reads the capsule and the rigidbody. The bomb hides the hero
// by switching off his skeleton, and stops the linked enemy through its isPlay. The loss falls
// between the checks at 1.3 and 1.5 s, and by then his object is inactive too.
TEST_F(Hero, BombHidesTheHeroAndLosesLater) {
    ManCollider* m = hero({0, 0, 0}, 1, true);
    game::ObjCollider* e = enemy(false);
    m->obj = e;
    frtest::steps(1);
    m->OnCollisionEnter2D(tagged("bom"));
    EXPECT_TRUE(level->isPlay);
    EXPECT_FALSE(m->Man->enabled());
    EXPECT_FALSE(m->gameObject()->GetComponent<fr::CapsuleCollider2D>()->enabled());
    EXPECT_TRUE(m->gameObject()->GetComponent<fr::Rigidbody2D>()->isKinematic());
    EXPECT_TRUE(e->isPlay);
    seconds(1.3f);
    EXPECT_FALSE(controller->isFalse);
    seconds(0.2f);
    EXPECT_TRUE(controller->isFalse);
    EXPECT_FALSE(m->gameObject()->activeSelf());
}

// The hero's isPlay is a request that serves once: the next step plays one of the two idles and
// clears it. This has to work with the level already stopped, since enemies and bystanders ask for
// the idle as the scene ends.
TEST_F(Hero, IdleRequestIsHonouredAfterTheSceneStopped) {
    ManCollider* m = hero();
    frtest::steps(1);
    level->isPlay = true;
    m->isPlay = true;
    frtest::steps(1);
    EXPECT_FALSE(m->isPlay);
    EXPECT_TRUE(track(m, 1) == "z_idle_1" || track(m, 1) == "z_idle_2");
}

// The only hero test in which physics reports the contacts. The hero starts at x = 0 and touches
// the barrier near x = -1.53, counting half its width and half his own; a speed of 2 units a
// second covers that in about 0.77 s, so the check at 0.8 s leaves little room. He sets off
// leftwards with a positive scale, so the turn leaves the scale negative while the speed becomes
// positive. From there the bystander is about 3.9 units away, within reach in the next 3 s.
TEST_F(Hero, WalksIntoABarrierTurnsAndMeetsTheBystanderUnderPhysics) {
    // A floor, a barrier on the left, the bystander on the right.
    fr::GameObject* floor = tagged("Untagged", {0, -1, 0});
    floor->AddComponent<fr::BoxCollider2D>()->size = {20, 0.5f};
    fr::GameObject* bar = tagged("bar", {-2, 0.5f, 0});
    bar->AddComponent<fr::BoxCollider2D>()->size = {0.3f, 2};
    ManCollider* m = hero({0, 0.1f, 0}, -2, true);
    game::Other* girl = bystander({3, 0.1f, 0}, true);
    seconds(0.8f);
    EXPECT_GT(m->speed, 0) << "the barrier turned the hero";
    EXPECT_LT(m->transform().localScale().x, 0);
    seconds(3.0f);
    EXPECT_TRUE(level->isWin);
    EXPECT_TRUE(controller->isWin);
    EXPECT_EQ(track(m, 1), "z_love");
    EXPECT_EQ(track(girl, 1), "z_win");
}

}  // namespace
