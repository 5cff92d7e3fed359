#pragma once
// The tap-and-drag item levels: obstacles (the items) that a tap, or a drag
// the way they slide out, moves to their target. Every item, its handlers
// and what its move changes are rows of the level file (ItemRow); the
// handlers TapItemN and DragItemN run the rows numbered N. The items decide
// no outcome: the level's physics or drawing check does.
#include <vector>

#include "game/core/Level.hpp"
#include "game/core/Swipe.hpp"
#include "game/levels/item/ItemRow.hpp"

namespace game {

class ItemLevel : public Level {
public:
    Swipes* swipes = nullptr;  // the drag directions, latched by the items' drag events
    fr::AudioClip* btnAction = nullptr;
    bool isPlaySound = false;  // one click at a time, per level
    std::vector<ItemRow> items;

    // The handler numbers the family's levels bind (TapItem1 ... TapItem31).
    static constexpr int kHandlers[] = {1, 2, 3, 4, 5, 11, 21, 22, 31};

    void TapItem(int n);
    void DragItem(int n);
    template <int N>
    void TapItemN() {
        TapItem(N);
    }
    template <int N>
    void DragItemN() {
        DragItem(N);
    }

    ItemRow* row(int n);

protected:
    void apply(const ItemEffects& e);

private:
    bool unlocked(const ItemRow& r, bool byTap);
    bool accepts(const Dirs& d) const;
    void move(ItemRow& r, bool byTap);
    void endMove(ItemRow& r);
};

}  // namespace game
