#pragma once
// An item level with a rope (levels 9 and 61): the girl hangs from it, and a
// swipe through it drops her into the scene. The cut is the rope cut all
// levels share; what else it changes (a badge, the hero's mark, a sound) is
// the level file's "rope" effects.
#include "game/levels/item/ItemLevel.hpp"

namespace fr {
class SkeletonAnimation;
}

namespace game {

class ManCollider;

class ItemRopeLevel : public ItemLevel {
public:
    fr::Transform* Girl = nullptr;        // hangs from the rope
    fr::Transform* ParentGirl = nullptr;  // where she goes once cut loose
    fr::GameObject* SumGirl = nullptr;    // the swinging holder, stopped by the cut
    fr::GameObject* Im = nullptr;         // the hook, hidden by the cut
    ManCollider* man = nullptr;           // a hero waiting at his mark walks on
    ItemEffects rope;
    fr::SkeletonAnimation* other = nullptr;

    void Start() override;
    void Update() override;

private:
    void dropGirl(Swipe& swipe);
};

}  // namespace game
