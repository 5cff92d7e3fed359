/*
 * Checks in each frame whether a swipe has cut the rope, and then drops the girl. `dropGirl`
 * applies the level's rope effects, takes her off the swinging holder, hands her to physics and
 * starts her scared animation. It sets `isItem`, which stops the checks, so the drop happens once.
 * Start has to run first, as it finds the skeleton that the animation plays on.
 */
#include "game/levels/item/ItemRopeLevel.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "game/actors/ManCollider.hpp"
#include "game/actors/Vocabulary.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/levels/common/RopeCut.hpp"
#include "game/levels/common/Show.hpp"

namespace game {

namespace {
constexpr float kHeroWaits = 0.2f;
}

FR_REGISTER(ItemRopeLevel) {
    t.base<ItemLevel>();
    t.required("Girl", &ItemRopeLevel::Girl)
        .required("ParentGirl", &ItemRopeLevel::ParentGirl)
        .required("SumGirl", &ItemRopeLevel::SumGirl)
        .required("Im", &ItemRopeLevel::Im)
        .field("man", &ItemRopeLevel::man)
        .field("rope", &ItemRopeLevel::rope)
        .check([](const ItemRopeLevel& l) -> std::optional<fr::Problem> {
            // Update looks the Swipe up on this same object; without one the rope could not be
            // cut.
            if (l.gameObject()->GetComponent<Swipe>()) return std::nullopt;
            return fr::Problem{"components", "a level with a rope needs a Swipe on its object"};
        });
}

void ItemRopeLevel::Start() {
    if (Girl) other = Girl->gameObject()->GetComponent<fr::SkeletonAnimation>();
}

void ItemRopeLevel::Update() {
    if (isItem) return;
    auto* swipe = gameObject()->GetComponent<Swipe>();
    if (swipe && cutRopeUnderPointer(swipe)) dropGirl(*swipe);
}

void ItemRopeLevel::dropGirl(Swipe& swipe) {
    apply(rope);
    if (Girl) {
        if (ParentGirl) Girl->SetParent(ParentGirl, true);
        // Set after the change of parent, so the zero is relative to ParentGirl when there is one.
        Girl->setLocalRotation(0);
    }
    swipe.setEnabled(false);
    if (SumGirl)
        if (auto* swing = SumGirl->GetComponent<fr::TweenAnimation>()) {
            // The running swing is stopped as well as its component disabled, so it no longer
            // moves the holder.
            swing->DOKill();
            swing->setEnabled(false);
        }
    // Her capsule is enabled before her body turns dynamic below, so she can already collide when
    // she starts to fall.
    if (Girl)
        if (auto* capsule = Girl->gameObject()->GetComponent<fr::CapsuleCollider2D>()) capsule->setEnabled(true);
    show(Im, false);
    // Only a hero whose `isWinlv1` is set at the moment of the cut is sent walking; it is not
    // tested again after the delay.
    if (man && man->isWinlv1) {
        // He may be gone when the 0.2 seconds are over, so the callback tests this reference
        // first.
        fr::Ref<ManCollider> hero(man);
        TaskUtil::Delay(
            this,
            [hero] {
                if (!hero) return;
                hero->speed = -1;
                if (hero->Man) hero->Man->state().SetAnimation(1, anims::Walk1, true);
            },
            kHeroWaits);
    }
    if (Girl)
        if (auto* body = Girl->gameObject()->GetComponent<fr::Rigidbody2D>()) body->setBodyType(fr::Rigidbody2D::Dynamic);
    if (other) {
        // Both tracks get the same looping animation, so neither goes on with its earlier one.
        other->state().SetAnimation(1, anims::GirlScared, true);
        other->state().SetAnimation(0, anims::GirlScared, true);
    }
    isDrop = true;
    isItem = true;
}

}  // namespace game
