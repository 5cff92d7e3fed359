// Each actor's rules as a table: one row per tag (or per state), the event
// on a fresh stage, and what must hold at once and at set times after it.
#include <gtest/gtest.h>

#include <functional>

#include "game/actors/Bom.hpp"
#include "tests/game/actors/ActorFixture.hpp"

using namespace actortest;

namespace {

// What must hold `at` seconds after the row's event.
struct Check {
    // Seconds since the row's event, not since the check before. Checks at 0.12 and 0.18 are
    // therefore about 0.06 s apart.
    float at;
    std::function<void()> expect;
};
struct Row {
    std::string name;
    // Runs on a stage that restage() has just built, so it may use level and controller but has to
    // create its own actors.
    std::function<void()> event;  // builds the actors it needs and fires the rule
    std::vector<Check> checks;    // in time order
};

// Holds the stage and actors that the rows share. A table is built before its first stage exists,
// so the rows' lambdas capture by reference and look up man, enemyOne, girl, level and controller
// only when run() calls them.
class TriggerTables : public ActorTest {
protected:
    // A stage of its own for every row.
    void restage() {
        fresh();
        level = fr::GameObject::Create("Level")->AddComponent<game::Level>();
        // Every row starts with isPull true and none sets it back, so these tables say nothing
        // about a level where it is false.
        level->isPull = true;
        controller = fr::GameObject::Create("Game")->AddComponent<game::GameController>();
        // The controller gets the same level the rows check, so flags read from either belong to
        // one scene.
        controller->currentLevel = level;
        // Pointers of the row before belong to its stage. Cleared, they cannot be mistaken for
        // actors of the row about to run.
        man = nullptr;
        enemyOne = nullptr;
        girl = nullptr;
    }
    // Plays each row on a new stage: fire the event, step forward to each check's time, then test.
    // Nothing carries over from row to row except what a test keeps in its own locals.
    void run(const std::vector<Row>& rows) {
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            restage();
            row.event();
            float now = 0;
            for (const Check& c : row.checks) {
                // Steps only the time still missing, so the checks of a row have to be sorted; an
                // earlier time after a later one would ask for a negative span.
                seconds(c.at - now);
                now = c.at;
                // Nested inside the trace of the row's name, so a failure reports both the row and
                // the time.
                SCOPED_TRACE("at " + std::to_string(c.at) + " s");
                // A check may also act on the scene, and the checks after it in the row then see
                // the result.
                c.expect();
            }
        }
    }
    // The actor's animation on a track, and whether it loops.
    static bool loops(fr::Component* actor, int n) {
        auto* e = actor->gameObject()->GetComponent<fr::SkeletonAnimation>()->state().GetCurrent(n);
        // An empty track counts as not looping. A false result alone does not prove that anything
        // plays, so it is paired with a check of the track's name.
        return e && e->loop;
    }
    // For animations drawn from a pool: the test accepts each name in it instead of relying on one
    // particular pick. The comparison is by content, since s is a std::string.
    static bool oneOf(const std::string& s, std::initializer_list<const char*> pool) {
        for (const char* p : pool)
            if (s == p) return true;
        return false;
    }
    // A bystander who walks at speed 1, set up.
    void walkingGirl() {
        girl = bystander();
        girl->isMove = true;
        // Set after the set-up frame, so whatever that frame does to the speed, the rows can count
        // on 1.
        ready(girl)->speed = 1;
    }
    // An actor that has run its set-up frame.
    template <typename T>
    static T* ready(T* actor) {
        // One frame has to pass before a rule is fired by hand, or the event would reach an actor
        // that is not set up. The pointer comes back so that the call can be chained, as in
        // ready(man = hero())->...
        frtest::steps(1);
        return actor;
    }

    game::ManCollider* man = nullptr;
    game::ObjCollider* enemyOne = nullptr;
    game::Other* girl = nullptr;
};

// The rows call the collision and trigger methods directly with a tagged object, so no bodies have
// to meet. The hero's animations are read from track 1.
TEST_F(TriggerTables, Hero) {
    run({
        {"contact lost: stops, stops the scene and fails at once",
         [&] { ready(man = hero())->OnCollisionEnter2D(tagged("lost")); },
         {{0,
           [&] {
               EXPECT_EQ(man->speed, 0);
               // isPlay on the level means that the scene stands still: the walking row below sets
               // it and the hero stops.
               EXPECT_TRUE(level->isPlay);
               EXPECT_TRUE(controller->isFalse);
           }}}},
        {"contact other: love at once, the win 0.15 s later",
         [&] { ready(man = hero())->OnCollisionEnter2D(tagged("other")); },
         {{0,
           [&] {
               EXPECT_TRUE(level->isPlay);
               EXPECT_TRUE(level->isWin);
               EXPECT_EQ(track(man, 1), "z_love");
               EXPECT_TRUE(loops(man, 1));
               // The level knows of the win at once, the controller only after the delay. The next
               // two checks enclose 0.15 s with 0.03 s on either side, about two frames at 60 a
               // second.
               EXPECT_FALSE(controller->isWin);
           }},
          {0.12f, [&] { EXPECT_FALSE(controller->isWin); }},
          {0.18f,
           [&] {
               EXPECT_TRUE(controller->isWin);
               EXPECT_EQ(track(man, 1), "z_love");
               // The name is unchanged but the loop is off, which shows that the delayed step
               // changes the animation too.
               EXPECT_FALSE(loops(man, 1));
           }}}},
        {"trigger thief: 0.3 s later the loot shows, hero and thief go, the level is won",
         [&] {
             man = hero();
             // The thief that disappears is the enemy linked here, not the tagged object passed to
             // the trigger.
             man->obj = enemyOne = enemy(false);
             man->Objects = tagged("Loot");
             // Hidden beforehand, so that finding it active at 0.33 s proves the rule showed it.
             man->Objects->SetActive(false);
             ready(man)->OnTriggerEnter2D(tagged("thief"));
         },
         {{0.27f,
           [&] {
               EXPECT_TRUE(man->gameObject()->activeSelf());
               EXPECT_FALSE(man->Objects->activeSelf());
               EXPECT_FALSE(controller->isWin);
           }},
          {0.33f,
           [&] {
               EXPECT_TRUE(man->Objects->activeSelf());
               EXPECT_FALSE(man->gameObject()->activeSelf());
               EXPECT_FALSE(enemyOne->gameObject()->activeSelf());
               EXPECT_TRUE(controller->isWin);
           }}}},
        {"trigger drop then drop1 with a bombed enemy: falls on at its speed, lands at the saved one",
         [&] {
             man = hero({0, 0, 0}, 1.5f);
             man->isObj = true;
             man->obj = enemyOne = enemy(false);
             ready(man)->OnTriggerEnter2D(tagged("drop"));
             EXPECT_EQ(track(man, 1), "z_roi");
             EXPECT_EQ(man->speed, 1.5f) << "a fall keeps the horizontal speed";
             man->speed = 0;  // held up while it falls
             enemyOne->isBom = true;
             man->OnTriggerEnter2D(tagged("drop1"));
         },
         {{0,
           [&] {
               // The row set the speed to 0 by hand, so 1.5 can only come from a value saved
               // earlier.
               EXPECT_EQ(man->speed, 1.5f);
               EXPECT_TRUE(oneOf(track(man, 1), {"z_walk_1", "z_walk_2", "z_walk_4"}));
               EXPECT_TRUE(loops(man, 1));
           }}}},
        {"trigger drop1 with an enemy not bombed: the speed stays",
         [&] {
             man = hero({0, 0, 0}, 1.5f);
             man->isObj = true;
             man->obj = enemyOne = enemy(false);
             ready(man)->OnTriggerEnter2D(tagged("drop"));
             man->speed = 0;
             man->OnTriggerEnter2D(tagged("drop1"));
         },
         {{0,
           [&] {
               // The same steps as the row above but without isBom: the speed stays 0 while the
               // walk animation is still set. The enemy's flag decides only about the speed.
               EXPECT_EQ(man->speed, 0);
               EXPECT_TRUE(oneOf(track(man, 1), {"z_walk_1", "z_walk_2", "z_walk_4"}));
           }}}},
        {"trigger obj_l: mirrors the linked enemy",
         [&] {
             man = hero();
             man->obj = enemyOne = enemy(false);
             ready(man)->OnTriggerEnter2D(tagged("obj_l"));
         },
         {{0, [&] { EXPECT_LT(enemyOne->transform().localScale().x, 0); }}}},
        {"triggers droplv1 and droplv2: under the first, then the second parent, where it stands",
         [&] {
             // Speed 0 keeps the hero from walking off during the set-up frame, so its position
             // can be compared exactly.
             man = hero({1, 2, 0}, 0);
             man->ParentMan = &tagged("Shelf", {4, 4, 0})->transform();
             man->ParentMan1 = &tagged("Cart", {-3, 1, 0})->transform();
             ready(man)->OnTriggerEnter2D(tagged("droplv1"));
             EXPECT_EQ(man->transform().parent(), man->ParentMan);
             man->OnTriggerEnter2D(tagged("droplv2"));
         },
         {{0,
           [&] {
               EXPECT_EQ(man->transform().parent(), man->ParentMan1);
               // The world position has to survive both changes of parent. Had the local position
               // (1, 2) been kept instead, the hero would stand at (1 - 3, 2 + 1) = (-2, 3) under
               // the cart.
               EXPECT_NEAR(man->transform().position().x, 1, 1e-4);
               EXPECT_NEAR(man->transform().position().y, 2, 1e-4);
           }}}},
        {"idle request: an idle from the pool in the next frame, the request cleared",
         [&] {
             ready(man = hero());
             // On the hero isPlay is a request for an idle, unlike the level's flag of the same
             // name. The next frame serves it and clears it.
             man->isPlay = true;
             frtest::steps(1);
         },
         {{0,
           [&] {
               EXPECT_FALSE(man->isPlay);
               EXPECT_EQ(man->Str, (std::vector<std::string>{"z_idle_1", "z_idle_2"}));
               EXPECT_TRUE(oneOf(track(man, 1), {"z_idle_1", "z_idle_2"}));
               EXPECT_TRUE(loops(man, 1));
           }}}},
        {"walking: moves at its speed until the scene stops, then stands",
         [&] {
             ready(man = hero({0, 0, 0}, 2));
         },
         {{0.5f,
           [&] {
               // Speed 2 for 0.5 s gives 1.0. One frame is 2/60 = 0.033 units, so the tolerance of
               // 0.05 allows for one frame more or less.
               EXPECT_NEAR(man->transform().position().x, 1.0f, 0.05f);
               // Stops the scene from within the check. Had the hero walked on, it would be near
               // 2.0 at the next one.
               level->isPlay = true;
           }},
          {1.0f, [&] { EXPECT_NEAR(man->transform().position().x, 1.0f, 0.05f); }}}},
    });
}

TEST_F(TriggerTables, Enemy) {
    run({
        {"contact other: attacks in a loop, stops the scene 0.2 s later, the loss at 1.5 s",
         [&] {
             enemyOne = enemy(false, {5, 0, 0}, 1);
             // The attack also tells the hero to idle, which needs this link.
             enemyOne->man = man = hero();
             ready(enemyOne)->OnCollisionEnter2D(tagged("other"));
         },
         {{0,
           [&] {
               EXPECT_EQ(track(enemyOne, 0), "z_attack");
               EXPECT_TRUE(loops(enemyOne, 0));
               // After a contact the scene runs on for 0.2 s; after the trigger in the next row it
               // stops at once.
               EXPECT_FALSE(level->isPlay);
               EXPECT_TRUE(enemyOne->isDieOther);
           }},
          {0.25f,
           [&] {
               // 0.25 s leaves three frames after the 0.2 s step, enough for the hero to serve its
               // idle request, which takes a frame of its own.
               EXPECT_EQ(enemyOne->speed, 0);
               EXPECT_TRUE(level->isPlay);
               EXPECT_TRUE(oneOf(track(man, 1), {"z_idle_1", "z_idle_2"})) << "the hero was told to idle";
           }},
          {1.45f, [&] { EXPECT_FALSE(controller->isFalse); }},
          {1.55f,
           [&] {
               EXPECT_TRUE(controller->isFalse);
               EXPECT_TRUE(enemyOne->isPlay);
           }}}},
        {"trigger other: turns to her and stops the scene at once, stands 0.2 s later",
         [&] {
             enemyOne = enemy(false, {5, 0, 0}, 1);
             enemyOne->man = man = hero();
             ready(enemyOne)->OnTriggerEnter2D(tagged("other"));
         },
         {{0,
           [&] {
               EXPECT_LT(enemyOne->transform().localScale().x, 0);
               EXPECT_TRUE(level->isPlay);
               // Here the order is reversed: the scene is already stopped while the enemy's own
               // speed stays 1 until the delayed step.
               EXPECT_EQ(enemyOne->speed, 1);
           }},
          {0.25f, [&] { EXPECT_EQ(enemyOne->speed, 0); }},
          {1.55f, [&] { EXPECT_TRUE(controller->isFalse); }}}},
        {"contact bom: dies, gone 0.6 s later",
         [&] {
             ready(enemyOne = enemy(false, {5, 0, 0}, 1))->OnCollisionEnter2D(tagged("bom"));
         },
         {{0,
           [&] {
               EXPECT_TRUE(enemyOne->isBom);
               // Death by bomb plays on track 1; death by an object, two rows down, plays on track
               // 0.
               EXPECT_EQ(track(enemyOne, 1), "z_die");
               EXPECT_EQ(enemyOne->speed, 0);
           }},
          {0.55f, [&] { EXPECT_TRUE(enemyOne->gameObject()->activeSelf()); }},
          {0.65f, [&] { EXPECT_FALSE(enemyOne->gameObject()->activeSelf()); }}}},
        {"contact obj, ordinary: dies in a loop, gone 0.2 s later",
         [&] {
             ready(enemyOne = enemy(false, {5, 0, 0}, 1))->OnCollisionEnter2D(tagged("obj"));
         },
         {{0,
           [&] {
               EXPECT_EQ(enemyOne->speed, 0);
               EXPECT_EQ(track(enemyOne, 0), "z_die");
               EXPECT_TRUE(loops(enemyOne, 0));
           }},
          {0.25f, [&] { EXPECT_FALSE(enemyOne->gameObject()->activeSelf()); }}}},
        {"contact obj, armed: attacks once, walks on at speed1 a second later",
         [&] {
             enemyOne = enemy(true, {5, 0, 0}, 1);
             // Different from the starting speed of 1, so that 0.7 at the end shows which of the
             // two fields was used.
             ready(enemyOne)->speed1 = 0.7f;
             enemyOne->OnCollisionEnter2D(tagged("obj"));
         },
         {{0,
           [&] {
               EXPECT_EQ(enemyOne->speed, 0);
               EXPECT_EQ(track(enemyOne, 0), "z_attack");
           }},
          {1.05f,
           [&] {
               EXPECT_FLOAT_EQ(enemyOne->speed, 0.7f);
               EXPECT_EQ(track(enemyOne, 0), "move");
               EXPECT_EQ(track(enemyOne, 1), "move");
               EXPECT_TRUE(enemyOne->gameObject()->activeSelf());
           }}}},
        {"trigger dropObj: the first facing and speed again after a barrier",
         [&] {
             // The barrier turns the enemy first, so that dropObj has something to undo; without
             // it the checks below would pass even if the rule did nothing.
             ready(enemyOne = enemy(false, {5, 0, 0}, 1.2f))->OnCollisionEnter2D(tagged("bar"));
             EXPECT_LT(enemyOne->transform().localScale().x, 0);
             enemyOne->OnTriggerEnter2D(tagged("dropObj"));
         },
         {{0,
           [&] {
               EXPECT_GT(enemyOne->transform().localScale().x, 0);
               EXPECT_FLOAT_EQ(enemyOne->speed, 1.2f);
           }}}},
        {"trigger droplv1: under its first parent, where it stands",
         [&] {
             enemyOne = enemy(false, {5, 1, 0});
             enemyOne->ParentObj1 = &tagged("Ledge", {2, 2, 0})->transform();
             ready(enemyOne)->OnTriggerEnter2D(tagged("droplv1"));
         },
         {{0,
           [&] {
               EXPECT_EQ(enemyOne->transform().parent(), enemyOne->ParentObj1);
               // Keeping the local position instead would have put it at 2 + 5 = 7.
               EXPECT_NEAR(enemyOne->transform().position().x, 5, 1e-4);
           }}}},
    });
}

TEST_F(TriggerTables, Bystander) {
    run({
        {"walking: moves at her speed",
         [&] { walkingGirl(); },
         {{0.5f, [&] { EXPECT_NEAR(girl->transform().position().x, 3.5f, 0.05f); }}}},
        {"trigger dropOther: turns around",
         [&] {
             walkingGirl();
             girl->OnTriggerEnter2D(tagged("dropOther"));
         },
         {{0,
           [&] {
               // Her direction is the sign of her speed, and the mirrored scale has to change
               // along with it.
               EXPECT_EQ(girl->speed, -1);
               EXPECT_LT(girl->transform().localScale().x, 0);
           }}}},
        {"trigger obj: stands 0.12 s later, dies 0.5 s later; a contact after it changes nothing",
         [&] {
             walkingGirl();
             girl->OnTriggerEnter2D(tagged("obj"));
         },
         {{0,
           [&] {
               // isDie is set at once, while she still walks at speed 1 and no death animation is
               // due yet.
               EXPECT_TRUE(girl->isDie);
               EXPECT_EQ(girl->strMove, "z_chet");
               EXPECT_EQ(girl->speed, 1);
           }},
          {0.15f, [&] { EXPECT_EQ(girl->speed, 0); }},
          {0.55f,
           [&] {
               EXPECT_EQ(track(girl, 1), "z_chet");
               // Replaces the death animation by hand. If the second contact started another
               // death, z_chet would be back on the track by 1.2 s, which is 0.65 s after it and
               // longer than the 0.5 s delay.
               girl->other->state().SetAnimation(1, "z_idle", true);
               girl->OnCollisionEnter2D(tagged("obj"));
           }},
          {1.2f,
           [&] {
               EXPECT_EQ(track(girl, 1), "z_idle") << "no second death";
               // Without isObj she stays on the stage after dying; the next row sets it and she is
               // deactivated.
               EXPECT_TRUE(girl->gameObject()->activeSelf());
           }}}},
        {"trigger obj with isObj: dies at once and is gone 0.5 s later",
         [&] {
             girl = bystander();
             girl->isObj = true;
             ready(girl)->OnTriggerEnter2D(tagged("obj"));
         },
         {{0, [&] { EXPECT_EQ(track(girl, 1), "z_chet"); }},
          {0.45f, [&] { EXPECT_TRUE(girl->gameObject()->activeSelf()); }},
          {0.55f, [&] { EXPECT_FALSE(girl->gameObject()->activeSelf()); }}}},
    });
}

TEST_F(TriggerTables, Bomb) {
    // Declared outside the table because the event sets it and the later checks read it, all
    // through the reference capture.
    game::Bom* b = nullptr;
    run({
        {"trigger obj: explodes, frozen, gone 0.5 s later",
         [&] {
             fr::GameObject* g = tagged("bom", {0, 0, 0});
             // Skeleton, body and collider go on before Bom, so they are in place when its set-up
             // frame runs.
             skeleton(g, "bomb");
             g->AddComponent<fr::Rigidbody2D>();
             g->AddComponent<fr::CircleCollider2D>()->radius = 0.25f;
             b = ready(g->AddComponent<game::Bom>());
             // The object is created far away at (30, 30), so that only this direct call sets off
             // the bomb.
             b->OnTriggerEnter2D(tagged("obj", {30, 30, 0}));
         },
         {{0,
           [&] {
               EXPECT_EQ(track(b, 0), "no");
               // With the collider off and the body frozen, the bomb neither touches anything nor
               // moves during the 0.5 s it remains on the stage.
               EXPECT_FALSE(b->gameObject()->GetComponent<fr::CircleCollider2D>()->enabled());
               EXPECT_EQ(b->gameObject()->GetComponent<fr::Rigidbody2D>()->constraints, fr::Rigidbody2D::FreezeAll);
           }},
          {0.45f, [&] { EXPECT_TRUE(b->gameObject()->activeSelf()); }},
          {0.55f, [&] { EXPECT_FALSE(b->gameObject()->activeSelf()); }}}},
    });
}

}  // namespace
