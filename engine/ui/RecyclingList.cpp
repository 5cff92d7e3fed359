/*
 * Keeps views only for the cells near the visible part of a scrolled content and reuses the rest
 * through pools. ReloadData() asks the delegate for every cell size and turns them into `starts_`
 * and `sizes_`, from which positions and ranges are computed. Scrolling reaches refreshVisible()
 * through the ScrollRect's onValueChanged, with LateUpdate() as a second route; it recycles views
 * that left the range and asks the delegate for those that entered. The delegate in turn calls the
 * list's GetCellView(), which takes a view from the pool or makes one.
 */
#include "engine/ui/RecyclingList.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"
#include "engine/data/Resources.hpp"
#include "engine/ui/ScrollRect.hpp"

namespace fr {

FR_REGISTER(CellView) {}

FR_REGISTER(RecyclingList) {
    t.field("direction", &RecyclingList::direction)
        .field("spacing", &RecyclingList::spacing)
        .field("paddingStart", &RecyclingList::paddingStart)
        .field("paddingEnd", &RecyclingList::paddingEnd)
        .field("lookAhead", &RecyclingList::lookAhead);
}

// A delegate that is also an Object is tracked by its life token, and delegate() gives null once
// that expires. Any other delegate is held as a bare pointer and must outlive its use here or be
// replaced first.
void RecyclingList::setDelegate(RecyclingListDelegate* d) {
    delegate_ = d;
    auto* o = dynamic_cast<Object*>(d);
    delegateIsObject_ = o != nullptr;
    delegateLife_ = o ? o->lifeToken() : std::weak_ptr<char>{};
}

RecyclingListDelegate* RecyclingList::delegate() const {
    if (delegateIsObject_ && delegateLife_.expired()) return nullptr;
    return delegate_;
}

void RecyclingList::Awake() { ensureContent(); }

void RecyclingList::ensureContent() {
    if (!scroll_) {
        scroll_ = gameObject()->GetComponent<ScrollRect>();
        if (!scroll_) scroll_ = gameObject()->AddComponent<ScrollRect>();
        // The ScrollRect may call this after the list is gone; the life token is checked before
        // `this` is touched.
        scroll_->onValueChanged.push_back([life = std::weak_ptr<char>(lifeToken()), this](Vec2) {
            if (!life.expired()) refreshVisible(false);
        });
    }
    scroll_->vertical = direction == Direction::Vertical;
    scroll_->horizontal = !scroll_->vertical;
    Transform& view = scroll_->viewTransform();
    if (!view.isRect()) view.makeRect();
    if (!scroll_->content) {
        GameObject* c = GameObject::Create("Content", &view);
        scroll_->content = &c->transform();
    }
    layoutContent();
}

// Stretches the content across the view and makes it `total_` long, anchored at the start edge.
// The position along the scroll axis is kept, while the one across it is reset to 0.
void RecyclingList::layoutContent() {
    Transform* c = scroll_ ? scroll_->content : nullptr;
    if (!c) return;
    RectData r = c->rect();
    Vec2 pos = c->isRect() ? c->anchoredPosition() : Vec2{};
    if (direction == Direction::Vertical) {
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        r.pivot = {0.5f, 1};
        r.sizeDelta = {0, total_};
        pos.x = 0;
    } else {
        r.anchorMin = {0, 0};
        r.anchorMax = {0, 1};
        r.pivot = {0, 0.5f};
        r.sizeDelta = {total_, 0};
        pos.y = 0;
    }
    c->setRect(r);
    c->setAnchoredPosition(pos);
}

float RecyclingList::viewSize() const {
    if (!scroll_) return 0;
    Vec2 s = scroll_->viewTransform().size();
    return direction == Direction::Vertical ? s.y : s.x;
}

float RecyclingList::scrollSize() const { return std::max(0.0f, total_ - viewSize()); }

float RecyclingList::scrollPosition() const {
    if (!scroll_ || !scroll_->content) return 0;
    Vec2 p = scroll_->content->anchoredPosition();
    // Content moves up (positive y) or left (negative x) as the list advances, hence the sign
    // change for horizontal lists.
    return direction == Direction::Vertical ? p.y : -p.x;
}

void RecyclingList::setScrollPosition(float p) {
    if (!scroll_ || !scroll_->content) return;
    p = std::clamp(p, 0.0f, scrollSize());
    scroll_->StopMovement();
    Vec2 a = scroll_->content->anchoredPosition();
    if (direction == Direction::Vertical) a.y = p;
    else a.x = -p;
    // A real move already refreshes through onValueChanged. The call below covers the case where
    // no notification is sent, and returns early if the range is unchanged.
    scroll_->setContentPosition(a);
    refreshVisible(false);
}

float RecyclingList::cellStart(int i) const { return i >= 0 && i < numberOfCells() ? starts_[size_t(i)] : 0; }
float RecyclingList::cellSize(int i) const { return i >= 0 && i < numberOfCells() ? sizes_[size_t(i)] : 0; }

// Binary search needs `starts_` in ascending order. With cells 100 long at 0, 110 and 220, the
// range 105 to 230 first finds cell 0, skips it because it ends at 100, and gives {1, 2}. With no
// cells the result is {0, -1}, which loops treat as empty.
std::pair<int, int> RecyclingList::rangeFor(float from, float to) const {
    // The first cell ending after `from` and the last one starting before `to`.
    auto firstIt = std::upper_bound(starts_.begin(), starts_.end(), from);
    int first = std::max(0, int(firstIt - starts_.begin()) - 1);
    if (first < numberOfCells() && starts_[size_t(first)] + sizes_[size_t(first)] <= from) ++first;
    auto lastIt = std::lower_bound(starts_.begin(), starts_.end(), to);
    int last = int(lastIt - starts_.begin()) - 1;
    return {first, last};
}

int RecyclingList::visibleCellCount() const {
    float p = scrollPosition();
    auto [a, b] = rangeFor(p, p + viewSize());
    return std::max(0, b - a + 1);
}

CellView* RecyclingList::cellViewAt(int dataIndex) const {
    for (auto* v : active_)
        if (v->dataIndex == dataIndex) return v;
    return nullptr;
}

void RecyclingList::ReloadData(float factor) {
    // Delegate callbacks below may call back into the list; the flag turns a nested reload or
    // refresh into a no-op while the tables are half built.
    if (reloading_) return;
    reloading_ = true;
    ensureContent();
    // Walks a copy, since recycle() erases from `active_`.
    for (auto* v : std::vector<CellView*>(active_)) recycle(v);
    active_.clear();
    sizes_.clear();
    starts_.clear();
    RecyclingListDelegate* d = delegate();
    int n = d ? std::max(0, d->GetNumberOfCells(*this)) : 0;
    float at = paddingStart;
    for (int i = 0; i < n; ++i) {
        float s = std::max(0.0f, d->GetCellViewSize(*this, i));
        starts_.push_back(at);
        sizes_.push_back(s);
        // Spacing goes between cells, not after the last. Three cells of 100 with spacing 10 and
        // padding 5 at both ends start at 5, 115 and 225, and `total_` is 330.
        at += s + (i + 1 < n ? spacing : 0);
    }
    total_ = at + paddingEnd;
    layoutContent();
    scroll_->StopMovement();
    Vec2 a = scroll_->content->anchoredPosition();
    float p = std::clamp(factor, 0.0f, 1.0f) * scrollSize();
    if (direction == Direction::Vertical) a.y = p;
    else a.x = -p;
    // Written straight to the content, past ScrollRect::setContentPosition() and its notification;
    // the forced refresh at the end binds the cells.
    scroll_->content->setAnchoredPosition(a);
    first_ = 0;
    last_ = -1;
    reloading_ = false;
    refreshVisible(true);
}

void RecyclingList::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing) {
    if (numberOfCells() == 0) return;
    int i = std::clamp(dataIndex, 0, numberOfCells() - 1);
    float s = useSpacing ? spacing : 0;
    // For a cell of 275 starting at 550 with spacing 10, offset 0 gives 545 and offset 1 gives
    // 830. A scroller offset of 0.5 in a view of 600 then takes 300 off, and setScrollPosition()
    // clamps the result.
    float point = starts_[size_t(i)] - s / 2 + cellOffset * (sizes_[size_t(i)] + s);
    setScrollPosition(point - scrollerOffset * viewSize());
}

void RecyclingList::RefreshActiveCellViews() {
    for (auto* v : std::vector<CellView*>(active_)) v->RefreshCellView();
}

// The pool is chosen by `cellIdentifier`, so changing that on a live view would hand it out later
// as another kind.
void RecyclingList::recycle(CellView* v) {
    v->active = false;
    v->dataIndex = v->cellIndex = -1;
    v->gameObject()->SetActive(false);
    pool_[v->cellIdentifier].push_back(Ref<CellView>(v));
    std::erase(active_, v);
}

// Sets anchors, pivot, size and position along the scroll axis only; the layout across it stays as
// the view has it. Vertical offsets are negative because y points up from the top anchor.
void RecyclingList::place(CellView* v, int i) {
    Transform& t = v->transform();
    Transform* content = scroll_->content;
    if (t.parent() != content) t.SetParent(content, false);
    RectData r = t.rect();
    Vec2 pos = t.isRect() ? t.anchoredPosition() : Vec2{};
    if (direction == Direction::Vertical) {
        r.anchorMin.y = r.anchorMax.y = 1;
        r.pivot.y = 1;
        r.sizeDelta.y = sizes_[size_t(i)];
        pos.y = -starts_[size_t(i)];
    } else {
        r.anchorMin.x = r.anchorMax.x = 0;
        r.pivot.x = 0;
        r.sizeDelta.x = sizes_[size_t(i)];
        pos.x = starts_[size_t(i)];
    }
    t.setRect(r);
    t.setAnchoredPosition(pos);
}

void RecyclingList::refreshVisible(bool force) {
    if (reloading_ || !scroll_ || !scroll_->content) return;
    float p = scrollPosition();
    // `lastPosition_` starts far out of range, so the first refresh reports a position too.
    // Listeners run from a copy because they may change `onScroll`.
    if (p != lastPosition_) {
        lastPosition_ = p;
        auto listeners = onScroll;
        for (auto& f : listeners)
            if (f) f(*this, p);
    }
    auto [a, b] = rangeFor(p - lookAhead, p + viewSize() + lookAhead);
    // The usual exit on small scrolls. It also means that a cell for which the delegate gave no
    // view is not asked for again until the range changes or a refresh is forced.
    if (!force && a == first_ && b == last_) return;
    first_ = a;
    last_ = b;
    for (auto* v : std::vector<CellView*>(active_))
        if (v->dataIndex < a || v->dataIndex > b || !v->gameObject() || v->destroying()) recycle(v);
    RecyclingListDelegate* d = delegate();
    if (!d) return;
    for (int i = a; i <= b; ++i) {
        if (cellViewAt(i)) continue;
        CellView* v = d->GetCellView(*this, i, i);
        if (!v) continue;
        v->dataIndex = i;
        v->cellIndex = i;
        v->active = true;
        if (!v->gameObject()->activeSelf()) v->gameObject()->SetActive(true);
        place(v, i);
        active_.push_back(v);
    }
    // New views are appended at the end, so after scrolling back they would otherwise follow
    // higher indices.
    std::sort(active_.begin(), active_.end(), [](CellView* x, CellView* y) { return x->dataIndex < y->dataIndex; });
}

CellView* RecyclingList::GetCellView(const std::string& identifier, const std::function<CellView*(Transform*)>& make) {
    ensureContent();
    auto& free = pool_[identifier];
    // The most recently recycled view goes first. Entries destroyed while in the pool are dropped
    // on the way.
    while (!free.empty()) {
        Ref<CellView> r = free.back();
        free.pop_back();
        if (!r || r->destroying()) continue;
        r->gameObject()->SetActive(true);
        return r.get();
    }
    CellView* v = make ? make(scroll_->content) : nullptr;
    if (!v) return nullptr;
    v->cellIdentifier = identifier;
    if (v->transform().parent() != scroll_->content) v->transform().SetParent(scroll_->content, false);
    ++created_;
    return v;
}

// The prefab path doubles as the pool identifier. An instance without a CellView is destroyed at
// once, so that no stray object stays in the content.
CellView* RecyclingList::GetCellView(const std::string& prefab) {
    return GetCellView(prefab, [&](Transform* parent) -> CellView* {
        GameObject* go = Resources::Instantiate(prefab, parent);
        if (!go) return nullptr;  // the loader named the problem
        CellView* v = go->GetComponent<CellView>();
        if (!v) {
            log::err(prefab, ": a cell view prefab needs a CellView component");
            World::get().DestroyImmediate(go);
        }
        return v;
    });
}

// Catches range changes that come without a scroll notification, such as a resized view.
void RecyclingList::LateUpdate() { refreshVisible(false); }

void RecyclingList::OnDestroy() {
    active_.clear();
    pool_.clear();
}

}  // namespace fr
