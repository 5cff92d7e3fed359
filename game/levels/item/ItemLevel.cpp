/*
 * Runs the rows of a tap-and-drag level. A handler's number selects rows, `unlocked` tests what
 * they wait for, and `move` starts the slide with its first effects. The slide's completion
 * returns through `endMove`, which applies the last effects. The `started` and `ended` flags set
 * on the way open the rows that wait, and all rows share the click latch `isPlaySound`.
 */
#include "game/levels/item/ItemLevel.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/levels/common/Clips.hpp"
#include "game/levels/common/Show.hpp"
#include "game/levels/item/ItemMove.hpp"

namespace game {

namespace {

bool isHandler(int n) {
    return std::find(std::begin(ItemLevel::kHandlers), std::end(ItemLevel::kHandlers), n) != std::end(ItemLevel::kHandlers);
}

// What each row needs to work: its item and target, handlers that exist,
// directions for its drag, a row it waits for.
std::optional<fr::Problem> checkRows(const ItemLevel& l) {
    for (size_t i = 0; i < l.items.size(); ++i) {
        const ItemRow& r = l.items[i];
        std::string at = l.typeName() + ".items[" + std::to_string(i) + "]";
        if (!isHandler(r.n)) return fr::Problem{at + ".n", "no handler TapItem" + std::to_string(r.n) + " in the family"};
        if (r.dragBy > 0 && !isHandler(r.dragBy))
            return fr::Problem{at + ".dragBy", "no handler DragItem" + std::to_string(r.dragBy) + " in the family"};
        if (!r.item) return fr::Problem{at + ".item", "required, but not set"};
        if (!r.to) return fr::Problem{at + ".to", "required, but not set"};
        // With no direction set, `accepts` is false for every swipe and the drag could not move
        // the row.
        if (r.dragHandler() > 0 && !r.dirs.any()) return fr::Problem{at + ".dirs", "a row moved by a drag needs its directions"};
        // Each row is compared with the earlier ones, so numbers 1, 2, 1 are reported at items[2].
        // `row` returns the first match, so a tap could not reach the second.
        for (size_t k = 0; k < i; ++k)
            if (l.items[k].n == r.n) return fr::Problem{at + ".n", "two rows numbered " + std::to_string(r.n)};
        // A number of 0 means no wait. An unknown number would keep the row locked, as `unlocked`
        // fails when it finds no such row.
        if (r.needs.n && std::none_of(l.items.begin(), l.items.end(), [&](const ItemRow& o) { return o.n == r.needs.n; }))
            return fr::Problem{at + ".needs.n", "no row numbered " + std::to_string(r.needs.n)};
    }
    return std::nullopt;
}

// Expands to one tap and one drag handler for each entry of kHandlers: index 5 holds 11, which
// gives TapItem11 and DragItem11.
template <size_t... I>
void registerHandlers(fr::Registry::Builder<ItemLevel>& t, std::index_sequence<I...>) {
    constexpr auto& n = ItemLevel::kHandlers;
    ((t.handler("TapItem" + std::to_string(n[I]), &ItemLevel::TapItemN<n[I]>),
      t.handler("DragItem" + std::to_string(n[I]), &ItemLevel::DragItemN<n[I]>)),
     ...);
}

}  // namespace

FR_REGISTER(ItemLevel) {
    t.base<Level>();
    t.required("swipes", &ItemLevel::swipes)
        .field("btnAction", &ItemLevel::btnAction)
        .field("isPlaySound", &ItemLevel::isPlaySound)
        .field("items", &ItemLevel::items)
        .check(checkRows);
    registerHandlers(t, std::make_index_sequence<std::size(ItemLevel::kHandlers)>{});
}

ItemRow* ItemLevel::row(int n) {
    for (ItemRow& r : items)
        if (r.n == n) return &r;
    return nullptr;
}

// A row that has already started is not refused, so a repeated tap moves it again and raises its
// tap count.
void ItemLevel::TapItem(int n) {
    if (isPlay) return;
    ItemRow* r = row(n);
    if (r && unlocked(*r, true)) move(*r, true);
}

// One drag can move several rows. `move` sets `started` at once, so a later row in the list that
// waits for an earlier one's start can follow in the same call.
void ItemLevel::DragItem(int n) {
    if (isPlay || !swipes) return;
    for (ItemRow& r : items)
        if (r.dragHandler() == n && accepts(r.dirs) && unlocked(r, false)) move(r, false);
}

bool ItemLevel::unlocked(const ItemRow& r, bool byTap) {
    // With `dragOnly` the wait binds drags alone, and a tap passes.
    if (!r.needs.n || (byTap && r.needs.dragOnly)) return true;
    const ItemRow* need = row(r.needs.n);
    return need && (r.needs.ended ? need->ended : need->started);
}

bool ItemLevel::accepts(const Dirs& d) const {
    return (d.left && swipes->swipeLeft) || (d.right && swipes->swipeRight) || (d.up && swipes->swipeUp) ||
           (d.down && swipes->swipeDown);
}

void ItemLevel::move(ItemRow& r, bool byTap) {
    playItemClick(isPlaySound, btnAction);
    fr::Image* badge = r.badge;
    fr::Text* label = r.label;
    // A counted tap dims another badge from its second call on.
    if (byTap && ++r.taps > 1 && (r.badgeAgain || r.labelAgain)) {
        // Both are replaced even when only one of the pair is set; the other is then null, and
        // dimHint skips it.
        badge = r.badgeAgain;
        label = r.labelAgain;
    }
    // A tap time of 0 counts as set; a negative one falls back to the row's `seconds`.
    float seconds = byTap && r.tapSeconds >= 0 ? r.tapSeconds : r.seconds;
    // The slide may outlast the level, so the callback checks this reference before it uses the
    // row, which lives inside the level.
    fr::Ref<ItemLevel> self(this);
    ItemRow* moved = &r;  // rows stay put once the file is loaded
    startItemMove({r.item, r.to, r.slide, seconds, badge, label, r.arrow, [self, moved] {
                       if (self) self->endMove(*moved);
                   }});
    apply(r.onStart);
    apply(byTap ? r.onTap : r.onDrag);
    r.started = true;
}

void ItemLevel::endMove(ItemRow& r) {
    // The item disappears at its target unless the row's end effects set `hides`.
    if (!r.onEnd.hides && r.item) show(r.item->gameObject(), false);
    apply(r.onEnd);
    // Clearing the latch lets the next move click again; a row with `keepsClick` leaves it as it
    // is.
    if (!r.keepsClick) isPlaySound = false;
    r.ended = true;
}

void ItemLevel::apply(const ItemEffects& e) {
    showAll(e.hide, false);
    showAll(e.show, true);
    for (fr::GameObject* go : e.dim) dimHint(go);
    playClip(e.clip);
    if (e.off.empty()) return;
    // The colliders are held by reference because they may be gone when the delay ends; those are
    // skipped.
    std::vector<fr::Ref<fr::Collider2D>> off;
    for (fr::Collider2D* c : e.off) {
        if (c) c->setEnabled(false);
        off.emplace_back(c);
    }
    TaskUtil::Delay(
        this,
        [off] {
            for (auto& c : off)
                if (c) c->setEnabled(true);
        },
        e.offFor);
}

}  // namespace game
