// Level 9: four items to slide away and a rope to cut with a swipe; the girl
// on the rope drops, and the hero waiting at his mark walks to her.
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/tween/TweenAnimation.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/actors/ManCollider.hpp"
#include "game/actors/Vocabulary.hpp"
#include "game/core/Level.hpp"
#include "game/core/PointerWorld.hpp"
#include "game/core/Swipe.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/levels/item/ItemMove.hpp"

namespace game {

// Two independent paths run here: tap and drag handlers feed slide(), while Update polls for the
// rope cut. isPlay stops the handlers, and isItem stops the polling once the rope is cut. Object
// pointers are registered as plain fields rather than required ones, so the code tests most of
// them before use.
class Level_9 : public Level {
public:
    fr::Transform *item1 = nullptr, *item2 = nullptr, *item3 = nullptr, *item4 = nullptr;
    fr::Transform *Pos1 = nullptr, *Pos2 = nullptr, *Pos3 = nullptr, *Pos4 = nullptr;
    fr::Image *hint1 = nullptr, *hint2 = nullptr, *hint3 = nullptr, *hint4 = nullptr, *hint5 = nullptr;
    fr::Text *text1 = nullptr, *text2 = nullptr, *text3 = nullptr, *text4 = nullptr;
    fr::GameObject *hintArrow1 = nullptr, *hintArrow2 = nullptr, *hintArrow3 = nullptr, *hintArrow4 = nullptr;
    Swipes* swipes = nullptr;
    fr::AudioClip* btnAction = nullptr;
    // Click latch handed to playItemClick; each finished slide clears it, so a later move can
    // click again.
    bool isPlaySound = false;
    fr::GameObject* Im2 = nullptr;
    // The rope.
    fr::Transform* Girl = nullptr;
    fr::Transform* ParentGirl = nullptr;
    fr::GameObject* SumGirl = nullptr;
    fr::GameObject* Im = nullptr;
    fr::GameObject* winlv1 = nullptr;
    ManCollider* man = nullptr;
    // Not registered as a field: Start takes it from Girl, and it stays null if she has no
    // skeleton, in which case the cut skips her animation.
    fr::SkeletonAnimation* other = nullptr;

    void Start() override {
        if (Girl) other = Girl->gameObject()->GetComponent<fr::SkeletonAnimation>();
    }

    void Update() override { watchRope(); }

    // A tap needs no direction, whereas each drag below works only if its own swipe flag is set:
    // right for item 1, down for 2 and 4, up for 3. Without a swipes control the drags do nothing
    // but taps still work.
    void TapItem1() { if (!isPlay) slide(1); }
    void TapItem2() { if (!isPlay) slide(2); }
    void TapItem3() { if (!isPlay) slide(3); }
    void TapItem4() { if (!isPlay) slide(4); }
    void DragItem1() { if (!isPlay && swipes && swipes->swipeRight) slide(1); }
    void DragItem2() { if (!isPlay && swipes && swipes->swipeDown) slide(2); }
    void DragItem3() { if (!isPlay && swipes && swipes->swipeUp) slide(3); }
    void DragItem4() { if (!isPlay && swipes && swipes->swipeDown) slide(4); }

private:
    // Takes n from 1 to 4 and uses n - 1 as the index into the parallel arrays, so their order
    // must match. For n = 2 this moves item2 to Pos2 along Y over 0.35 seconds, dims hint2 and
    // text2, and hides Im2 at the end while item2 itself stays active. For n = 1 the move is along
    // X and item1 is hidden whole.
    void slide(int n) {
        playItemClick(isPlaySound, btnAction);
        fr::Transform* items[] = {item1, item2, item3, item4};
        fr::Transform* stops[] = {Pos1, Pos2, Pos3, Pos4};
        fr::Image* hints[] = {hint1, hint2, hint3, hint4};
        fr::Text* texts[] = {text1, text2, text3, text4};
        fr::GameObject* arrows[] = {hintArrow1, hintArrow2, hintArrow3, hintArrow4};
        fr::Transform* item = items[n - 1];
        // Item 2 is a trapdoor whose picture (and floor) goes; the rest vanish whole.
        fr::Ref<fr::GameObject> gone(n == 2 ? Im2 : item ? item->gameObject() : nullptr);
        startItemMove({item, stops[n - 1], n == 1 ? Slide::X : Slide::Y, 0.35f, hints[n - 1], texts[n - 1], arrows[n - 1],
                       [this, gone] {
                           // Held through a Ref and tested here because the object may be gone by
                           // the time the move ends.
                           if (gone) gone->SetActive(false);
                           isPlaySound = false;
                       }});
    }

    // Runs every frame until the cut. The pointer must be over a collider tagged Link in the same
    // frame that the Swipe component on this level's object reports a swipe; either one alone does
    // nothing.
    void watchRope() {
        if (isItem) return;
        fr::Vec3 p = pointerWorld();
        bool overRope = false;
        // Looks at all colliders under the point, so another collider overlapping the rope does
        // not mask a link.
        for (fr::Collider2D* c : fr::Physics2D::OverlapPointAll({p.x, p.y}))
            if (c->gameObject()->tag == tags::Link) overRope = true;
        auto* swipe = gameObject()->GetComponent<Swipe>();
        if (!overRope || !swipe || !swipe->swipe) return;
        cutRope(swipe);
    }

    // Turns the hanging girl into a falling one: she leaves the rope's hierarchy, the swing stops,
    // her capsule is switched on, and only then does her body become dynamic. Called only from
    // watchRope, which has already found a link and a swipe.
    void cutRope(Swipe* swipe) {
        // Removes only the links under the pointer; links elsewhere on the rope are left alone.
        for (fr::Collider2D* c : fr::Physics2D::OverlapPointAll({pointerWorld().x, pointerWorld().y}))
            if (c->gameObject()->tag == tags::Link) fr::Destroy(c->gameObject());
        show(hint5 ? hint5->gameObject() : nullptr, false);
        if (Girl) {
            // Moved out from under her old parent so that its motion no longer carries her; the
            // rotation is then zeroed so she drops upright relative to the new parent.
            if (ParentGirl) Girl->SetParent(ParentGirl, true);
            Girl->setLocalRotation(0);
        }
        // The swipe has done its job, so its component is switched off for the rest of the level.
        swipe->setEnabled(false);
        if (SumGirl)
            if (auto* swing = SumGirl->GetComponent<fr::TweenAnimation>()) {
                // The running tween is killed as well as the component disabled, so neither goes
                // on driving the swing.
                swing->DOKill();
                swing->setEnabled(false);
            }
        if (Girl)
            if (auto* capsule = Girl->gameObject()->GetComponent<fr::CapsuleCollider2D>()) capsule->setEnabled(true);
        show(Im, false);
        show(winlv1, false);
        // The hero sets off only if isWinlv1 is already true at the moment of the cut; it is not
        // checked again after the delay. The Ref covers the hero being destroyed during that 0.2
        // wait.
        if (man && man->isWinlv1) {
            fr::Ref<ManCollider> hero(man);
            TaskUtil::Delay(this, [hero] {
                if (!hero) return;
                hero->speed = -1;
                if (hero->Man) hero->Man->state().SetAnimation(1, anims::Walk1, true);
            }, 0.2f);
        }
        // Comes after the capsule is enabled, so she has her collider from the moment physics
        // starts to move her.
        if (Girl)
            if (auto* body = Girl->gameObject()->GetComponent<fr::Rigidbody2D>()) body->setBodyType(fr::Rigidbody2D::Dynamic);
        // Both tracks get the scared loop because a higher Spine track plays over a lower one:
        // setting track 0 alone would leave an older animation on track 1 showing.
        if (other) {
            other->state().SetAnimation(1, anims::GirlScared, true);
            other->state().SetAnimation(0, anims::GirlScared, true);
        }
        // Setting isItem makes watchRope return at once from the next frame, so the cut happens a
        // single time.
        isDrop = true;
        isItem = true;
    }
};

// These strings are the names the level data binds to, so renaming a member here must leave its
// string unchanged or change the data with it.
FR_REGISTER(Level_9) {
    t.base<Level>()
        .field("item1", &Level_9::item1).field("item2", &Level_9::item2)
        .field("item3", &Level_9::item3).field("item4", &Level_9::item4)
        .field("Pos1", &Level_9::Pos1).field("Pos2", &Level_9::Pos2)
        .field("Pos3", &Level_9::Pos3).field("Pos4", &Level_9::Pos4)
        .field("hint1", &Level_9::hint1).field("hint2", &Level_9::hint2).field("hint3", &Level_9::hint3)
        .field("hint4", &Level_9::hint4).field("hint5", &Level_9::hint5)
        .field("text1", &Level_9::text1).field("text2", &Level_9::text2)
        .field("text3", &Level_9::text3).field("text4", &Level_9::text4)
        .field("hintArrow1", &Level_9::hintArrow1).field("hintArrow2", &Level_9::hintArrow2)
        .field("hintArrow3", &Level_9::hintArrow3).field("hintArrow4", &Level_9::hintArrow4)
        .field("swipes", &Level_9::swipes)
        .field("btnAction", &Level_9::btnAction)
        .field("Im2", &Level_9::Im2)
        .field("Girl", &Level_9::Girl)
        .field("ParentGirl", &Level_9::ParentGirl)
        .field("SumGirl", &Level_9::SumGirl)
        .field("Im", &Level_9::Im)
        .field("winlv1", &Level_9::winlv1)
        .field("man", &Level_9::man)
        .handler("TapItem1", &Level_9::TapItem1).handler("TapItem2", &Level_9::TapItem2)
        .handler("TapItem3", &Level_9::TapItem3).handler("TapItem4", &Level_9::TapItem4)
        .handler("DragItem1", &Level_9::DragItem1).handler("DragItem2", &Level_9::DragItem2)
        .handler("DragItem3", &Level_9::DragItem3).handler("DragItem4", &Level_9::DragItem4);
}

}  // namespace game
