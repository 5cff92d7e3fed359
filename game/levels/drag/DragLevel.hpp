#pragma once
// The drag-to-target levels: items follow the finger, and their release is
// judged by the distance to targets. Which items, which tests and what each
// outcome does are rows of the level file (DropRow.hpp); so are the taps
// and the rope. The handlers DragItem/EndDragItem (1 ... 6) and TapItem
// (TapItem1) run the rows with their number. A level with a rule the rows
// cannot say (level 8's turning drag) derives from this class.
#include <vector>

#include "game/core/Level.hpp"
#include "game/core/Swipe.hpp"
#include "game/levels/drag/DropRow.hpp"

namespace fr {
class AudioClip;
}

namespace game {

class DragLevel : public Level {
public:
    // The objects rows name (the family's own field names).
    fr::GameObject *item = nullptr, *item1 = nullptr, *item2 = nullptr, *item21 = nullptr, *item3 = nullptr, *item4 = nullptr,
                   *item5 = nullptr, *item6 = nullptr;
    fr::GameObject *nc = nullptr, *nc1 = nullptr, *nc2 = nullptr, *girl = nullptr, *wife = nullptr;
    fr::GameObject *Pos = nullptr, *Pos1 = nullptr, *Pos2 = nullptr, *PosOther = nullptr, *PosItem = nullptr;
    fr::GameObject *ParentItem = nullptr, *ParentItem1 = nullptr, *ParentItem2 = nullptr, *ParentNc = nullptr,
                   *ParentGirl = nullptr;
    fr::GameObject *Obj1 = nullptr, *Obj2 = nullptr, *before = nullptr, *after = nullptr;
    fr::AudioClip *audioClip = nullptr, *audioClip1 = nullptr;
    Swipes* swipes = nullptr;  // read by rules of their own (level 8's turn)

    std::vector<DropRow> drops;
    std::vector<TapRow> taps;
    DropOutcome rope;         // empty: the level has no rope
    bool doneByItem = false;  // the done flag is `isItem`, not `isPlay` (level 96)
    bool isCat = false;       // an item that blocks the rope is held

    void Start() override;
    void Update() override;

    void DragItem(int n);
    void EndDragItem(int n);
    void TapItem(int n);
    template <int N>
    void DragItemN() {
        DragItem(N);
    }
    template <int N>
    void EndDragItemN() {
        EndDragItem(N);
    }
    template <int N>
    void TapItemN() {
        TapItem(N);
    }

    bool done() const { return doneByItem ? isItem : isPlay; }
    fr::GameObject* slot(const SlotRef& s) const;

protected:
    DropRow* dropRow(int n);

private:
    void apply(const DropOutcome& o, DropRow* row);
    void applyStep(const DropStep& s, DropRow* row);
    void sendBack(DropRow& row, bool withSound);
    bool holds(DropRule& rule, DropRow& row);
    fr::Transform* what(const SlotRef& s, DropRow* row) const;
};

}  // namespace game
