#include "game/actors/Bom.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/actors/ActorKit.hpp"
#include "game/actors/Vocabulary.hpp"
#include "game/core/TaskUtil.hpp"

namespace game {

FR_REGISTER(Bom) { t.field("boom", &Bom::boom).field("ParentBoom", &Bom::ParentBoom); }

void Bom::Start() { bom = gameObject()->GetComponent<fr::SkeletonAnimation>(); }

void Bom::Explode() {
    if (auto* circle = gameObject()->GetComponent<fr::CircleCollider2D>()) circle->setEnabled(false);
    if (auto* body = gameObject()->GetComponent<fr::Rigidbody2D>()) body->setConstraints(fr::Rigidbody2D::FreezeAll);
    actor::play(bom, 0, anims::BombBlast, false);
    actor::playClip(boom);
    TaskUtil::Delay(
        this, [this] { gameObject()->SetActive(false); }, 0.5f);
}

void Bom::OnCollisionEnter2D(fr::GameObject* other) {
    const std::string& tag = other->tag;
    if (tag == tags::Obj || tag == tags::Man || tag == tags::Other || tag == tags::Thorn) Explode();
    else if (tag == tags::Parent) actor::reparent(transform(), ParentBoom);
}

void Bom::OnTriggerEnter2D(fr::GameObject* other) {
    if (other->tag == tags::Obj) Explode();
}

}  // namespace game
