/*
 * Finds what lies under the pointer once a swipe has latched, either to destroy the tagged ropes
 * there or just to tell whether one given object is hit. Both functions return false without a
 * tracker or before its `swipe` flag is set.
 */
#include "game/levels/common/RopeCut.hpp"

#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/actors/Vocabulary.hpp"
#include "game/core/PointerWorld.hpp"
#include "game/core/Swipe.hpp"

namespace game {

bool cutRopeUnderPointer(const SwipeTracker* swipe) {
    if (!swipe || !swipe->swipe) return false;
    fr::Vec3 p = pointerWorld();
    std::vector<fr::GameObject*> ropes;
    // The overlap result is read to its end before the first rope is destroyed.
    for (fr::Collider2D* c : fr::Physics2D::OverlapPointAll({p.x, p.y}))
        if (c->gameObject()->tag == tags::Link) ropes.push_back(c->gameObject());
    for (fr::GameObject* rope : ropes) fr::Destroy(rope);
    return !ropes.empty();
}

bool swipeCuts(const SwipeTracker* swipe, const fr::GameObject* rope) {
    if (!swipe || !swipe->swipe || !rope) return false;
    fr::Vec3 p = pointerWorld();
    for (fr::Collider2D* c : fr::Physics2D::OverlapPointAll({p.x, p.y}))
        if (c->gameObject() == rope) return true;
    return false;
}

}  // namespace game
