#include "game/actors/TriggerThorn.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "game/core/Level.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/actors/ActorKit.hpp"
#include "game/actors/ObjCollider.hpp"
#include "game/actors/Vocabulary.hpp"
#include "game/core/TaskUtil.hpp"

namespace game {

FR_REGISTER(TriggerThorn) {
    t.field("Obj", &TriggerThorn::Obj)
        .field("girl", &TriggerThorn::girl)
        .field("man", &TriggerThorn::man)
        .field("obj", &TriggerThorn::obj)
        .field("lv", &TriggerThorn::lv)
        .field("audioClip", &TriggerThorn::audioClip)
        .field("audioClip1", &TriggerThorn::audioClip1);
}

void TriggerThorn::FixedUpdate() {
    if (Obj && Obj->isBom && isObj) gameObject()->SetActive(false);
}

void TriggerThorn::killEnemy() {
    actor::playClip(audioClip);
    isObj = true;
    fr::Ref<ObjCollider> enemy(Obj);
    if (!Obj) return;
    // Stands still at once (frozen, no walking) and vanishes half a second later.
    Obj->speed = 0;
    TaskUtil::Delay(
        this,
        [enemy] {
            if (!enemy) return;
            enemy->speed = 0;
            enemy->gameObject()->SetActive(false);
        },
        0.5f);
    actor::play(obj, 1, anims::EnemyDeath, false);
    fr::GameObject* go = Obj->gameObject();
    if (auto* body = go->GetComponent<fr::Rigidbody2D>()) body->setConstraints(fr::Rigidbody2D::FreezeAll);
    if (auto* capsule = go->GetComponent<fr::CapsuleCollider2D>()) capsule->setEnabled(false);
    if (auto* box = go->GetComponent<fr::BoxCollider2D>()) box->setEnabled(false);
}

void TriggerThorn::OnCollisionEnter2D(fr::GameObject* other) {
    const std::string& tag = other->tag;
    if (tag == tags::Obj) {
        killEnemy();
    } else if (tag == tags::Bom) {
        gameObject()->SetActive(false);
    } else if (tag == tags::Other) {
        actor::playClip(audioClip1);
        actor::stopScene(lv);
        actor::play(girl, 1, anims::GirlDeath, false);
        actor::play(girl, 0, anims::GirlDeath, false);
        actor::reportFalse(this);
    } else if (tag == tags::Man) {
        actor::playClip(audioClip);
        actor::stopScene(lv);
        actor::play(man, 1, anims::HeroDeath, false);
        actor::play(man, 0, anims::HeroDeath, false);
        actor::reportFalse(this);
    }
}

}  // namespace game
