#pragma once
// A scroll list of many cells of which only the visible ones (plus
// `lookAhead` canvas units on each side) have views; views that scroll out
// are deactivated and handed back for reuse.
//
// A delegate says how many cells there are, how long each is along the
// scroll axis, and gives the view of a cell; it takes views through
// list.GetCellView(prefab), which reuses a recycled view made from the same
// prefab or instantiates a new one.
//
//   class Levels : public Component, public RecyclingListDelegate {
//       int GetNumberOfCells(RecyclingList&) override { return 52; }
//       float GetCellViewSize(RecyclingList&, int) override { return 275; }
//       CellView* GetCellView(RecyclingList& l, int data, int cell) override {
//           auto* v = l.GetCellView("Prefabs/LevelCell"); /* bind data */ return v; }
//   };
//
// The list sits on the object of a ScrollRect (one is added when missing)
// and lays its cells out in the ScrollRect's content: top to bottom (or left
// to right), after `paddingStart`, `spacing` apart. The scroll position is
// in canvas units from the start: 0 shows the first cell at the top.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace fr {

class RecyclingList;
class ScrollRect;

// A reusable cell view; the game derives its cells from it.
class CellView : public Component {
public:
    int dataIndex = -1;
    int cellIndex = -1;
    bool active = false;         // bound to a cell right now
    std::string cellIdentifier;  // the prefab it was made from
    // Called by RefreshActiveCellViews() to re-show the same data.
    virtual void RefreshCellView() {}
};

class RecyclingListDelegate {
public:
    virtual ~RecyclingListDelegate() = default;
    virtual int GetNumberOfCells(RecyclingList& list) = 0;
    virtual float GetCellViewSize(RecyclingList& list, int dataIndex) = 0;
    virtual CellView* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) = 0;
};

class RecyclingList : public Component {
public:
    enum class Direction { Vertical = 0, Horizontal = 1 };
    Direction direction = Direction::Vertical;
    float spacing = 0;
    float paddingStart = 0, paddingEnd = 0;
    float lookAhead = 0;  // extra canvas units kept alive before and after the view

    void setDelegate(RecyclingListDelegate* d);
    RecyclingListDelegate* delegate() const;
    ScrollRect* scrollRect() const { return scroll_; }

    // Rebuilds every view from the delegate and scrolls to the fraction
    // `scrollPositionFactor` of the scrollable length (0 the start, 1 the end).
    void ReloadData(float scrollPositionFactor = 0);
    // Scrolls at once so that the point at fraction `cellOffset` of the cell
    // (0 its top, 1 its bottom, its half of the spacing on either side
    // included when `useSpacing`) sits at fraction `scrollerOffset` of the
    // view (0 the top, 1 the bottom), within the list's ends.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true);
    // Calls RefreshCellView() on every view bound right now.
    void RefreshActiveCellViews();

    // A view made from `prefab` (a resource path): a recycled one when there
    // is one, else a new instance. Null (after one error line) when the
    // prefab does not load or has no CellView.
    CellView* GetCellView(const std::string& prefab);
    // The same for views made in code: `make` builds one under `parent`.
    CellView* GetCellView(const std::string& identifier, const std::function<CellView*(Transform* parent)>& make);

    float scrollPosition() const;
    void setScrollPosition(float p);  // clamped to 0..scrollSize()
    float scrollSize() const;         // content length minus view length, at least 0
    float viewSize() const;
    float contentSize() const { return total_; }
    int numberOfCells() const { return int(sizes_.size()); }
    // Start of a cell along the scroll axis, in canvas units from the content's start.
    float cellStart(int dataIndex) const;
    float cellSize(int dataIndex) const;

    // Views bound to cells now, and every view the list owns (bound + recycled).
    const std::vector<CellView*>& activeCellViews() const { return active_; }
    int createdCellViews() const { return created_; }
    CellView* cellViewAt(int dataIndex) const;
    // Cells that overlap the view now (without the look-ahead).
    int visibleCellCount() const;

    // Called after the scroll position changes, with the new position.
    std::vector<std::function<void(RecyclingList&, float)>> onScroll;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void ensureContent();
    void layoutContent();
    void refreshVisible(bool force);
    void recycle(CellView* v);
    void place(CellView* v, int index);
    std::pair<int, int> rangeFor(float from, float to) const;
    int axisIndex() const { return direction == Direction::Vertical ? 1 : 0; }

    ScrollRect* scroll_ = nullptr;
    RecyclingListDelegate* delegate_ = nullptr;
    std::weak_ptr<char> delegateLife_;
    bool delegateIsObject_ = false;
    std::vector<float> sizes_, starts_;
    float total_ = 0;
    std::vector<CellView*> active_;
    std::map<std::string, std::vector<Ref<CellView>>> pool_;
    int created_ = 0;
    int first_ = 0, last_ = -1;  // bound range
    float lastPosition_ = -1e30f;
    bool reloading_ = false;
};

}  // namespace fr
