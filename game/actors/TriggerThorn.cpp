/*
 * Kills by tag: the table sends each contact to one rule, and no trigger rule exists here. The
 * spikes' own enemy gets a delayed removal, while the hero and the bystander go through the shared
 * kill, which stops the scene and reports the loss in the same call. A spiked enemy leaves isObj
 * set, and FixedUpdate reads that flag afterwards.
 */
#include "game/actors/TriggerThorn.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "game/core/Level.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/actors/ActorKit.hpp"
#include "game/actors/Delays.hpp"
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

// Tag, rule on contact, rule on trigger overlap.
const TagRules<TriggerThorn> TriggerThorn::kRules{
    {tags::Obj, &TriggerThorn::killEnemy},
    {tags::Bom, &TriggerThorn::vanish},
    {tags::Other, &TriggerThorn::killBystander},
    {tags::Man, &TriggerThorn::killHero},
};

void TriggerThorn::FixedUpdate() {
    // Both flags are needed: an enemy bombed before it ever touched the spikes leaves them
    // standing. isObj here records that touch, unlike ObjCollider::isObj, which marks an armed
    // enemy.
    if (Obj && Obj->isBom && isObj) gameObject()->SetActive(false);
}

void TriggerThorn::killEnemy() {
    actor::playClip(audioClip);
    isObj = true;
    // The delay below belongs to the spikes, not to the enemy, so it holds a Ref that can be
    // tested when it runs.
    fr::Ref<ObjCollider> enemy(Obj);
    if (!Obj) return;
    // Stands still at once (frozen, no walking) and vanishes half a second later.
    Obj->speed = 0;
    TaskUtil::Delay(
        this,
        [enemy] {
            if (!enemy) return;
            // Zeroed again because a pending step of the enemy, such as its recovery after a
            // fight, may have restored the speed in the meantime.
            enemy->speed = 0;
            enemy->gameObject()->SetActive(false);
        },
        delays::kSpikedEnemyGone);
    actor::play(obj, 1, anims::EnemyDeath, false);
    fr::GameObject* go = Obj->gameObject();
    // Freezing holds the body against physics only. Walker sets the position itself, so the zero
    // speed above is needed as well.
    if (auto* body = go->GetComponent<fr::Rigidbody2D>()) body->setConstraints(fr::Rigidbody2D::FreezeAll);
    if (auto* capsule = go->GetComponent<fr::CapsuleCollider2D>()) capsule->setEnabled(false);
    if (auto* box = go->GetComponent<fr::BoxCollider2D>()) box->setEnabled(false);
}

void TriggerThorn::vanish() { gameObject()->SetActive(false); }

// Whoever falls on the spikes dies on both tracks, and the level is lost at once.
void TriggerThorn::kill(fr::AudioClip* clip, fr::SkeletonAnimation* victim, const char* death) {
    actor::playClip(clip);
    actor::stopScene(lv);
    actor::play(victim, 1, death, false);
    actor::play(victim, 0, death, false);
    actor::reportFalse(this);
}

void TriggerThorn::killBystander() { kill(audioClip1, girl, anims::GirlDeath); }

void TriggerThorn::killHero() { kill(audioClip, man, anims::HeroDeath); }

void TriggerThorn::OnCollisionEnter2D(fr::GameObject* other) { kRules.run(*this, other->tag, Meeting::Contact); }

}  // namespace game
