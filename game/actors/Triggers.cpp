/*
 * Three independent trigger devices, each of which filters by the other party's tag and then
 * switches off or re-parents the object assigned to it.
 */
#include "game/actors/Triggers.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "game/actors/ActorKit.hpp"
#include "game/actors/Vocabulary.hpp"

namespace game {

FR_REGISTER(TriggerKey) { t.field("ObjKey", &TriggerKey::ObjKey).field("audioClip", &TriggerKey::audioClip); }
FR_REGISTER(TriggerLeft) { t.field("Obj", &TriggerLeft::Obj); }
FR_REGISTER(TriggerStone) { t.field("coll", &TriggerStone::coll).field("k", &TriggerStone::k); }

void TriggerKey::OnTriggerEnter2D(fr::GameObject* other) {
    if (other->tag != tags::Man) return;
    actor::playClip(audioClip);
    gameObject()->SetActive(false);
    actor::setActive(ObjKey, false);
}

void TriggerLeft::OnCollisionEnter2D(fr::GameObject* other) {
    // The adopted object is fixed by the scene, whichever enemy hit.
    if (other->tag == tags::Obj && Obj) Obj->SetParent(&transform(), true);
}

void TriggerStone::OnTriggerEnter2D(fr::GameObject* other) {
    if (other->tag != tags::Stone) return;
    ++k;
    // Equality makes this act once, on reaching nine; later stones only raise the count. The count
    // is also a scene field, so a preset of 4 leaves five stones to go.
    if (k == kStonesToOpen) actor::setActive(coll, false);
}

}  // namespace game
