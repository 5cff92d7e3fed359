/*
 * Contact and overlap callbacks look up the other object's tag in one rule table, which leads
 * either to the blast or to riding a carrier. The blast takes the bomb out of the physics first,
 * and a delayed call removes the object later.
 */
#include "game/actors/Bom.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/actors/ActorKit.hpp"
#include "game/actors/Delays.hpp"
#include "game/actors/Vocabulary.hpp"
#include "game/core/TaskUtil.hpp"

namespace game {

// `bom` is not registered because Start fetches it from the object.
FR_REGISTER(Bom) { t.field("boom", &Bom::boom).field("ParentBoom", &Bom::ParentBoom); }

// Tag, rule on contact, rule on trigger overlap.
const TagRules<Bom> Bom::kRules{
    {tags::Obj, &Bom::Explode, &Bom::Explode},
    {tags::Man, &Bom::Explode},
    {tags::Other, &Bom::Explode},
    {tags::Thorn, &Bom::Explode},
    {tags::Parent, &Bom::ride},
};

void Bom::Start() { bom = gameObject()->GetComponent<fr::SkeletonAnimation>(); }

// Collider and body are shut down before the blast plays, so the bomb neither falls nor touches
// anything more during the half second it stays active to show the animation.
void Bom::Explode() {
    if (auto* circle = gameObject()->GetComponent<fr::CircleCollider2D>()) circle->setEnabled(false);
    if (auto* body = gameObject()->GetComponent<fr::Rigidbody2D>()) body->setConstraints(fr::Rigidbody2D::FreezeAll);
    actor::play(bom, 0, anims::BombBlast, false);
    actor::playClip(boom);
    TaskUtil::Delay(
        this, [this] { gameObject()->SetActive(false); }, delays::kBlastGone);
}

void Bom::ride() { actor::reparent(transform(), ParentBoom); }

void Bom::OnCollisionEnter2D(fr::GameObject* other) { kRules.run(*this, other->tag, Meeting::Contact); }

void Bom::OnTriggerEnter2D(fr::GameObject* other) { kRules.run(*this, other->tag, Meeting::Overlap); }

}  // namespace game
