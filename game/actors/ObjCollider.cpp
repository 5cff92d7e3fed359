#include "game/actors/ObjCollider.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Time.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "game/actors/ActorKit.hpp"
#include "game/actors/ManCollider.hpp"
#include "game/actors/Vocabulary.hpp"
#include "game/core/Level.hpp"
#include "game/core/TaskUtil.hpp"

namespace game {

FR_REGISTER(ObjCollider) {
    t.field("speed", &ObjCollider::speed)
        .field("speed1", &ObjCollider::speed1)
        .field("isObj", &ObjCollider::isObj)
        .field("lv", &ObjCollider::lv)
        .field("strDead", &ObjCollider::strDead)
        .field("strAttack", &ObjCollider::strAttack)
        .field("move", &ObjCollider::move)
        .field("man", &ObjCollider::man)
        .field("ParentObj1", &ObjCollider::ParentObj1)
        .field("ParentObj2", &ObjCollider::ParentObj2)
        .field("audioClip", &ObjCollider::audioClip);
}

void ObjCollider::after(float seconds, std::function<void()> action) { TaskUtil::Delay(this, std::move(action), seconds); }

void ObjCollider::attackSound() { actor::playClip(audioClip); }

void ObjCollider::deactivateHeroLater() {
    fr::Ref<ManCollider> hero(man);
    after(0.2f, [hero] {
        if (hero) hero->gameObject()->SetActive(false);
    });
}

void ObjCollider::hitByBomb() {
    isBom = true;
    actor::play(obj, 1, strDead, false);
    speed = 0;
    after(0.6f, [this] { gameObject()->SetActive(false); });
}

void ObjCollider::dieAsOrdinary() {
    actor::play(obj, 0, strDead, true);
    after(0.2f, [this] { gameObject()->SetActive(false); });
}

void ObjCollider::Start() {
    obj = gameObject()->GetComponent<fr::SkeletonAnimation>();
    fr::Vec3 s = transform().localScale();
    v1 = {s.x, s.y};
    speed2 = speed;
}

void ObjCollider::Update() {
    if (actor::sceneStopped(lv)) {
        // Restarted on both tracks every frame from a second after the stop on.
        after(1.0f, [this] {
            actor::play(obj, 1, move, false);
            actor::play(obj, 0, move, false);
        });
        return;
    }
    actor::walk(transform(), speed, fr::Time::deltaTime());
}

void ObjCollider::OnCollisionEnter2D(fr::GameObject* other) {
    const std::string& tag = other->tag;
    if (tag == tags::Bar) {
        speed = -speed;
        actor::mirror(transform());
        speed1 = speed;
    } else if (tag == tags::Obj) {
        speed = 0;
        if (!isObj) {
            dieAsOrdinary();
        } else if (!isDead1) {
            attackSound();
            actor::play(obj, 0, strAttack, false);
            after(1.0f, [this] {
                speed = speed1;
                actor::play(obj, 1, anims::EnemyMove, true);
                actor::play(obj, 0, anims::EnemyMove, true);
            });
            isDead1 = true;
        }
    } else if (tag == tags::Man) {
        speed = 0;
        if (isObj) {
            if (isDead) return;
            attackSound();
            actor::play(obj, 1, strAttack, false);
            deactivateHeroLater();
            after(2.0f, [this] { actor::reportFalse(this); });
            isDead = true;
        } else {
            if (isDead2) return;
            attackSound();
            actor::play(obj, 1, strAttack, false);
            after(2.0f, [this] { actor::reportFalse(this); });
            isDead2 = true;
        }
    } else if (tag == tags::Bom) {
        hitByBomb();
    } else if (tag == tags::Other) {
        if (isDieOther || isBom) return;
        attackSound();
        actor::play(obj, 0, strAttack, true);
        after(1.5f, [this] {
            isPlay = true;
            actor::reportFalse(this);
        });
        after(0.2f, [this] {
            speed = 0;
            actor::stopScene(lv);
            if (man) man->isPlay = true;
        });
        isDieOther = true;
    }
}

void ObjCollider::OnTriggerEnter2D(fr::GameObject* other) {
    const std::string& tag = other->tag;
    if (tag == tags::DropObj) {
        actor::setFacing(transform(), v1.x, v1.y);
        speed = speed2;
    } else if (tag == tags::Man) {
        if (isObj) {
            if (isDead) return;
            attackSound();
            actor::play(obj, 1, strAttack, false);
            deactivateHeroLater();
            after(2.0f, [this] { actor::reportFalse(this); });
            actor::mirror(transform());
            after(0.12f, [this] { speed = 0; });
            isDead = true;
        } else {
            if (isDead2) return;
            attackSound();
            actor::play(obj, 1, strAttack, false);
            actor::mirror(transform());
            after(0.12f, [this] { speed = 0; });
            after(2.0f, [this] { actor::reportFalse(this); });
            isDead2 = true;
        }
    } else if (tag == tags::Other) {
        if (isDieOther || isBom) return;
        actor::mirror(transform());
        actor::stopScene(lv);
        if (man) man->isPlay = true;
        actor::play(obj, 0, strAttack, true);
        after(0.2f, [this] { speed = 0; });
        after(1.5f, [this] {
            isPlay = true;
            actor::reportFalse(this);
        });
        isDieOther = true;
    } else if (tag == tags::Bom) {
        hitByBomb();
    } else if (tag == tags::Obj) {
        speed = 0;
        if (!isObj) {
            dieAsOrdinary();
        } else if (!isDead1) {
            actor::mirror(transform());
            actor::play(obj, 0, strAttack, false);
            after(1.0f, [this] {
                speed = -speed1;
                actor::play(obj, 1, anims::EnemyMove, true);
                actor::play(obj, 0, anims::EnemyMove, true);
            });
            isDead1 = true;
        }
    } else if (tag == tags::Droplv1) {
        actor::reparent(transform(), ParentObj1);
    } else if (tag == tags::Droplv2) {
        actor::reparent(transform(), ParentObj2);
    }
}

}  // namespace game
