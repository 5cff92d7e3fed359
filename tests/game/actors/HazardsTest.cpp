// Bombs, spikes, keys, side objects and the stone counter.
#include <gtest/gtest.h>

#include "game/actors/Bom.hpp"
#include "game/actors/TriggerThorn.hpp"
#include "game/actors/Triggers.hpp"
#include "tests/game/actors/ActorFixture.hpp"

using namespace actortest;

namespace {

class Hazards : public ActorTest {
protected:
    // The body is dynamic, so a bomb falls as soon as steps run. A test that needs it to stay in
    // place must change the body type first.
    game::Bom* bomb(fr::Vec3 pos) {
        fr::GameObject* g = tagged("bom", pos);
        skeleton(g, "bomb");
        g->AddComponent<fr::Rigidbody2D>();
        g->AddComponent<fr::CircleCollider2D>()->radius = 0.25f;
        return g->AddComponent<game::Bom>();
    }
    // The box has no rigidbody and stays where it is put; its top lies 0.25 above pos. Obj is the
    // enemy these spikes own. The skeleton fields obj, man and girl are separate, and a test that
    // needs them sets them itself.
    game::TriggerThorn* spikes(fr::Vec3 pos, game::ObjCollider* own) {
        fr::GameObject* g = tagged("thorn", pos);
        g->AddComponent<fr::BoxCollider2D>()->size = {3, 0.5f};
        auto* t = g->AddComponent<game::TriggerThorn>();
        t->Obj = own;
        t->lv = level;
        return t;
    }
};

// The bomb's lower edge starts at 1.75 and the spikes' top is at 0.25, which gives the fall of
// 1.5. The spikes' own enemy stands at x = 10, out of the way. At 0.7 s the blast is still
// playing, so the bomb is frozen and its collider is off, but its object is active; by 1.2 s it is
// gone.
TEST_F(Hazards, BombFallingOnSpikesExplodesAndTheSpikesVanish) {
    game::ObjCollider* own = enemy(false, {10, 0, 0});
    game::TriggerThorn* t = spikes({0, 0, 0}, own);
    game::Bom* b = bomb({0, 2, 0});
    seconds(0.7f);  // a fall of 1.5 units takes about 0.55 s
    EXPECT_FALSE(t->gameObject()->activeSelf());
    auto* rb = b->gameObject()->GetComponent<fr::Rigidbody2D>();
    EXPECT_EQ(rb->constraints, fr::Rigidbody2D::FreezeAll);
    EXPECT_FALSE(b->gameObject()->GetComponent<fr::CircleCollider2D>()->enabled());
    EXPECT_EQ(track(b, 0), "no");
    EXPECT_TRUE(b->gameObject()->activeSelf());
    seconds(0.5f);
    EXPECT_FALSE(b->gameObject()->activeSelf());
}

// Made kinematic so that gravity does not move the bomb while the test waits. The checks at 27 and
// 33 steps enclose the 30 that make half a second.
TEST_F(Hazards, BombExplodesOnActorsPlaysItsBlastAndGoesAfterHalfASecond) {
    for (const char* who : {"man", "obj", "other", "thorn"}) {
        SCOPED_TRACE(who);
        game::Bom* b = bomb({0, 0, 0});
        b->gameObject()->GetComponent<fr::Rigidbody2D>()->setBodyType(fr::Rigidbody2D::Kinematic);
        frtest::steps(1);
        b->OnCollisionEnter2D(tagged(who, {50, 50, 0}));
        EXPECT_EQ(track(b, 0), "no");
        seconds(0.45f);
        EXPECT_TRUE(b->gameObject()->activeSelf());
        seconds(0.1f);
        EXPECT_FALSE(b->gameObject()->activeSelf());
    }
}

// Joining the carrier keeps the world position: x stays 0 although the new parent is at x = 3. The
// collider stays on, so the bomb can still meet something later.
TEST_F(Hazards, BombOnACarrierMovesWithItAndStaysLive) {
    game::Bom* b = bomb({0, 0, 0});
    fr::GameObject* carrier = tagged("parent", {3, 3, 0});
    b->ParentBoom = &carrier->transform();
    b->OnCollisionEnter2D(carrier);
    EXPECT_EQ(b->transform().parent(), &carrier->transform());
    EXPECT_EQ(b->transform().position().x, 0);
    EXPECT_TRUE(b->gameObject()->GetComponent<fr::CircleCollider2D>()->enabled());
}

// Every stone touch counts, even by the same stone, and the hero's touch does not. The switch
// happens at exactly nine: the gate is turned on again by hand, and the tenth touch raises k to 10
// but leaves the gate alone.
TEST_F(Hazards, NinthStoneSwitchesTheObjectOffAndLaterStonesDoNothing) {
    fr::GameObject* gate = tagged("Gate");
    auto* counter = tagged("Counter")->AddComponent<game::TriggerStone>();
    counter->coll = gate;
    fr::GameObject* stone = tagged("stone");
    for (int i = 1; i <= 8; ++i) counter->OnTriggerEnter2D(stone);
    counter->OnTriggerEnter2D(tagged("man"));
    EXPECT_TRUE(gate->activeSelf());
    counter->OnTriggerEnter2D(stone);
    EXPECT_EQ(counter->k, 9);
    EXPECT_FALSE(gate->activeSelf());
    gate->SetActive(true);
    counter->OnTriggerEnter2D(stone);
    EXPECT_EQ(counter->k, 10);
    EXPECT_TRUE(gate->activeSelf());
}

// The enemy gets a box as well as its capsule because the spikes have to switch off both. Its
// death animation here is z_enemy_chet, not the z_die that the builder put in strDead.
TEST_F(Hazards, SpikesFreezeTheirEnemyAtOnceAndItVanishesHalfASecondLater) {
    game::ObjCollider* own = enemy(false, {0, 0, 0}, 1);
    body(own->gameObject());
    own->gameObject()->AddComponent<fr::BoxCollider2D>()->size = {0.5f, 0.5f};
    game::TriggerThorn* t = spikes({0, -2, 0}, own);
    t->obj = own->gameObject()->GetComponent<fr::SkeletonAnimation>();
    frtest::steps(1);
    t->OnCollisionEnter2D(tagged("obj"));  // any enemy: the spikes kill their own
    EXPECT_TRUE(t->isObj);
    EXPECT_EQ(own->gameObject()->GetComponent<fr::Rigidbody2D>()->constraints, fr::Rigidbody2D::FreezeAll);
    EXPECT_FALSE(own->gameObject()->GetComponent<fr::CapsuleCollider2D>()->enabled());
    EXPECT_FALSE(own->gameObject()->GetComponent<fr::BoxCollider2D>()->enabled());
    EXPECT_EQ(track(own, 1), "z_enemy_chet");
    seconds(0.55f);
    EXPECT_FALSE(own->gameObject()->activeSelf());
    // Their enemy also bombed: the spikes go on the next physics step.
    own->isBom = true;
    seconds(0.05f);
    EXPECT_FALSE(t->gameObject()->activeSelf());
}

// Both passes share one level and controller, so the flags are cleared first; left true by the
// hero's pass, they would let the bystander's pass succeed without any effect.
TEST_F(Hazards, SpikesKillTheHeroOrTheBystanderOnBothTracksAndLoseAtOnce) {
    for (const char* who : {"man", "other"}) {
        SCOPED_TRACE(who);
        controller->isFalse = false;
        level->isPlay = false;
        game::ManCollider* m = hero();
        game::Other* g = bystander();
        game::TriggerThorn* t = spikes({0, -2, 0}, enemy(false));
        t->man = m->gameObject()->GetComponent<fr::SkeletonAnimation>();
        t->girl = g->gameObject()->GetComponent<fr::SkeletonAnimation>();
        frtest::steps(1);
        t->OnCollisionEnter2D(std::string(who) == "man" ? m->gameObject() : g->gameObject());
        EXPECT_TRUE(controller->isFalse);
        EXPECT_TRUE(level->isPlay);
        // The two actor types have no common pointer type the conditional could deduce, so one
        // side is cast to Component.
        fr::Component* victim = std::string(who) == "man" ? static_cast<fr::Component*>(m) : g;
        const char* death = std::string(who) == "man" ? "z_chet_1" : "z_bi_danh_chet";
        EXPECT_EQ(track(victim, 0), death);
        EXPECT_EQ(track(victim, 1), death);
    }
}

// The enemy goes first to show that its touch leaves the key alone. The hero's touch then switches
// off two objects, the picture and the trigger itself.
TEST_F(Hazards, KeyVanishesWhenTheHeroTakesIt) {
    fr::GameObject* picture = tagged("KeyPicture");
    auto* key = tagged("KeyTrigger")->AddComponent<game::TriggerKey>();
    key->ObjKey = picture;
    key->OnTriggerEnter2D(tagged("obj"));
    EXPECT_TRUE(picture->activeSelf());
    key->OnTriggerEnter2D(tagged("man"));
    EXPECT_FALSE(picture->activeSelf());
    EXPECT_FALSE(key->gameObject()->activeSelf());
}

// What gets adopted is the object in Obj, not the enemy that hit. The crate keeps its world x of 1
// under a parent at x = 4, so its local x becomes -3.
TEST_F(Hazards, SideObjectAdoptsItsFixedObjectWhicheverEnemyHits) {
    fr::GameObject* side = tagged("Side", {4, 0, 0});
    fr::GameObject* crate = tagged("Crate", {1, 1, 0});
    auto* left = side->AddComponent<game::TriggerLeft>();
    left->Obj = &crate->transform();
    left->OnCollisionEnter2D(tagged("man"));
    EXPECT_EQ(crate->transform().parent(), nullptr);
    left->OnCollisionEnter2D(tagged("obj"));
    EXPECT_EQ(crate->transform().parent(), &side->transform());
    EXPECT_FLOAT_EQ(crate->transform().position().x, 1);
}

}  // namespace
