#include "game/actors/ObjCollider.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "game/actors/ActorKit.hpp"
#include "game/actors/Delays.hpp"
#include "game/actors/ManCollider.hpp"
#include "game/actors/Vocabulary.hpp"
#include "game/core/Level.hpp"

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

// Tag, rule on contact, rule on trigger overlap.
const TagRules<ObjCollider> ObjCollider::kRules{
    {tags::Bar, &ObjCollider::barrier},
    {tags::Obj, &ObjCollider::touchEnemy, &ObjCollider::overlapEnemy},
    {tags::Man, &ObjCollider::touchHero, &ObjCollider::overlapHero},
    {tags::Bom, &ObjCollider::hitByBomb, &ObjCollider::hitByBomb},
    {tags::Other, &ObjCollider::touchBystander, &ObjCollider::overlapBystander},
    {tags::DropObj, nullptr, &ObjCollider::faceStart},
    {tags::Droplv1, nullptr, &ObjCollider::underFirstParent},
    {tags::Droplv2, nullptr, &ObjCollider::underSecondParent},
};

void ObjCollider::Start() {
    Walker::Start();
    obj = gameObject()->GetComponent<fr::SkeletonAnimation>();
}

// Scheduled in every frame of the stopped scene, so from a second after the
// stop on both tracks restart `move` in every frame.
void ObjCollider::whileStopped() {
    after(delays::kEnemyReplay, [this] {
        actor::play(obj, 1, move, false);
        actor::play(obj, 0, move, false);
    });
}

void ObjCollider::OnCollisionEnter2D(fr::GameObject* other) { kRules.run(*this, other->tag, Meeting::Contact); }

void ObjCollider::OnTriggerEnter2D(fr::GameObject* other) { kRules.run(*this, other->tag, Meeting::Overlap); }

void ObjCollider::attackSound() { actor::playClip(audioClip); }

void ObjCollider::deactivateHeroLater() {
    fr::Ref<ManCollider> hero(man);
    after(delays::kHeroRemoved, [hero] {
        if (hero) hero->gameObject()->SetActive(false);
    });
}

void ObjCollider::heroStandsAndIdles() {
    if (man) man->isPlay = true;
}

void ObjCollider::dieAsOrdinary() {
    actor::play(obj, 0, strDead, true);
    after(delays::kFightDeath, [this] { gameObject()->SetActive(false); });
}

// An armed enemy takes the hero out of the scene; an ordinary one leaves it
// to its death pose. Either attacks once.
void ObjCollider::meetHero(Meeting how) {
    const bool overlap = how == Meeting::Overlap;
    if (!overlap) stand();
    bool& attacked = isObj ? isDead : isDead2;
    if (attacked) return;
    attackSound();
    actor::play(obj, 1, strAttack, false);
    if (isObj) deactivateHeroLater();
    after(delays::kHeroLoss, [this] { actor::reportFalse(this); });
    if (overlap) {
        actor::mirror(transform());
        after(delays::kTurnedToHeroStop, [this] { stand(); });
    }
    attacked = true;
}

// An ordinary enemy dies, every time; an armed one attacks once and walks on.
void ObjCollider::meetEnemy(Meeting how) {
    const bool overlap = how == Meeting::Overlap;
    stand();
    if (!isObj) {
        dieAsOrdinary();
        return;
    }
    if (isDead1) return;
    if (overlap) actor::mirror(transform());
    else attackSound();
    actor::play(obj, 0, strAttack, false);
    after(delays::kFightRecovery, [this, overlap] {
        speed = overlap ? -speed1 : speed1;
        actor::play(obj, 1, anims::EnemyMove, true);
        actor::play(obj, 0, anims::EnemyMove, true);
    });
    isDead1 = true;
}

// Once, and not after a bomb hit. By contact the scene stops with the
// enemy, a moment later; through a trigger at once.
void ObjCollider::meetBystander(Meeting how) {
    if (isDieOther || isBom) return;
    const bool overlap = how == Meeting::Overlap;
    if (overlap) {
        actor::mirror(transform());
        stopScene();
        heroStandsAndIdles();
    } else {
        attackSound();
    }
    actor::play(obj, 0, strAttack, true);
    after(delays::kBystanderAttackStop, [this, overlap] {
        stand();
        if (overlap) return;
        stopScene();
        heroStandsAndIdles();
    });
    after(delays::kBystanderLoss, [this] {
        isPlay = true;
        actor::reportFalse(this);
    });
    isDieOther = true;
}

void ObjCollider::hitByBomb() {
    isBom = true;
    actor::play(obj, 1, strDead, false);
    stand();
    after(delays::kBlownUpGone, [this] { gameObject()->SetActive(false); });
}

void ObjCollider::underFirstParent() { actor::reparent(transform(), ParentObj1); }

void ObjCollider::underSecondParent() { actor::reparent(transform(), ParentObj2); }

}  // namespace game
