/*
 * Gives every test a new level and controller, then lets it assemble actors and drive them in one
 * of two ways: by calling their collision handlers directly, or by giving them bodies and letting
 * physics do so. The builders put the skeleton on an object before its actor component, and pass
 * the shared level on through lv. A test then moves time on in fixed steps and reads the outcome
 * from the flags of the level and controller, from the actor's own fields, or from the animation
 * names on its tracks.
 */
#pragma once
// A small physics stage for the actor rules: a pulling level owned by a game
// controller (whose win and failure flags the tests read), the real cast
// skeletons, and one-line builders for actors and tagged objects.
#include <string>

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/data/Resources.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/actors/ManCollider.hpp"
#include "game/actors/ObjCollider.hpp"
#include "game/actors/Other.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/Level.hpp"
#include "tests/engine/core/CoreTest.hpp"

namespace actortest {

class ActorTest : public frtest::PrefsTest {
protected:
    // The three GameController flags are static, so a value left by an earlier test in the same
    // process would carry over; they are cleared before the new controller is made.
    void SetUp() override {
        frtest::PrefsTest::SetUp();
        fr::Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
        game::GameController::firstOpen = false;
        game::GameController::isReloadLevel = false;
        game::GameController::isClickNextLevel = false;
        level = fr::GameObject::Create("Level")->AddComponent<game::Level>();
        level->isPull = true;
        controller = fr::GameObject::Create("Game")->AddComponent<game::GameController>();
        controller->currentLevel = level;
    }

    // The default place, (100, 100), is far from actors near the origin, so physics does not bring
    // the two together: the object matters only when a test passes it to a handler.
    static fr::GameObject* tagged(const std::string& tag, fr::Vec3 pos = {100, 100, 0}) {
        fr::GameObject* g = fr::GameObject::Create(tag + "Thing");
        g->tag = tag;
        g->transform().setPosition(pos);
        return g;
    }
    static fr::SkeletonAnimation* skeleton(fr::GameObject* g, const std::string& who) {
        auto* s = g->AddComponent<fr::SkeletonAnimation>();
        s->skeletonData.path = "art/cast/" + who + "/" + who + ".skel.json";
        s->Initialize();
        return s;
    }
    // A body of the cast: dynamic, upright, a capsule about a character's size.
    static void body(fr::GameObject* g) {
        auto* rb = g->AddComponent<fr::Rigidbody2D>();
        rb->constraints = fr::Rigidbody2D::FreezeRotation;
        auto* c = g->AddComponent<fr::CapsuleCollider2D>();
        c->size = {0.64f, 1.5f};
    }
    // Without a body the hero has no collider either, so contacts must be reported by hand. Tests
    // that look up the capsule or rigidbody need withBody.
    game::ManCollider* hero(fr::Vec3 pos = {0, 0, 0}, float speed = 1, bool withBody = false) {
        fr::GameObject* g = fr::GameObject::Create("Hero");
        g->tag = "man";
        g->transform().setPosition(pos);
        skeleton(g, "hero");
        if (withBody) body(g);
        auto* m = g->AddComponent<game::ManCollider>();
        m->speed = speed;
        m->lv = level;
        return m;
    }
    // speed and speed1 start equal; armed is kept in isObj.
    game::ObjCollider* enemy(bool armed, fr::Vec3 pos = {5, 0, 0}, float speed = 0) {
        fr::GameObject* g = fr::GameObject::Create(armed ? "Armed" : "Thief");
        g->tag = "obj";
        g->transform().setPosition(pos);
        skeleton(g, armed ? "thief_armed" : "thief");
        auto* e = g->AddComponent<game::ObjCollider>();
        e->isObj = armed;
        e->speed = e->speed1 = speed;
        e->lv = level;
        e->strAttack = "z_attack";
        e->strDead = "z_die";
        e->move = "z_idle";
        return e;
    }
    // Speed is left at the component's own value, which the tests expect to be 1.
    game::Other* bystander(fr::Vec3 pos = {3, 0, 0}, bool withBody = false) {
        fr::GameObject* g = fr::GameObject::Create("Girl");
        g->tag = "other";
        g->transform().setPosition(pos);
        skeleton(g, "girl");
        if (withBody) body(g);
        auto* o = g->AddComponent<game::Other>();
        o->lv = level;
        o->strWin = "z_win";
        o->strDead = "z_chet";
        o->strMove = "z_idle";
        return o;
    }
    // The animation playing on a track of an object's skeleton ("" when none).
    static std::string track(fr::Component* actor, int n) {
        auto* s = actor->gameObject()->GetComponent<fr::SkeletonAnimation>();
        auto* e = s ? s->state().GetCurrent(n) : nullptr;
        return e ? e->name : "";
    }
    // Sixty steps make a second. The added half rounds to the nearest step: 0.55 s gives 33, even
    // if the float product falls just below it.
    static void seconds(float s) { frtest::steps(int(s * 60 + 0.5f)); }

    game::Level* level = nullptr;
    game::GameController* controller = nullptr;
};

}  // namespace actortest
