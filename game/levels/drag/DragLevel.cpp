/*
 * Plays drag levels from tables: drop rows, tap rows and a rope outcome, each leading to steps
 * that show, move, sound or decide. At load, `RowCheck` tests the rows, because the code that
 * applies them follows many references without a null check. `Start` records where each item
 * stands. From then on `DragItem` moves an item, `EndDragItem` tests its rules on release, and
 * `TapItem` and `Update` handle taps and rope cuts; their outcomes go through `applyStep`. Once
 * `done()` is true, new drags, releases, taps and cuts are ignored, but steps already delayed
 * still run.
 */
#include "game/levels/drag/DragLevel.hpp"

#include <string>
#include <utility>

#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "engine/tween/Tweens.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/levels/common/Clips.hpp"
#include "game/levels/common/RopeCut.hpp"
#include "game/levels/common/Show.hpp"

namespace game {

namespace {

// Ties a name in the level file to a member, so rows can hold a table index and `slot` can look
// the object up at run time.
struct SlotField {
    const char* name;
    fr::GameObject* DragLevel::*member;
};
// One table serves field registration, name lookup and `slot`, so an object that rows should be
// able to name needs an entry here.
constexpr SlotField kSlots[] = {
    {"item", &DragLevel::item},
    {"item1", &DragLevel::item1},
    {"item2", &DragLevel::item2},
    {"item21", &DragLevel::item21},
    {"item3", &DragLevel::item3},
    {"item4", &DragLevel::item4},
    {"item5", &DragLevel::item5},
    {"item6", &DragLevel::item6},
    {"nc", &DragLevel::nc},
    {"nc1", &DragLevel::nc1},
    {"nc2", &DragLevel::nc2},
    {"girl", &DragLevel::girl},
    {"wife", &DragLevel::wife},
    {"Pos", &DragLevel::Pos},
    {"Pos1", &DragLevel::Pos1},
    {"Pos2", &DragLevel::Pos2},
    {"PosOther", &DragLevel::PosOther},
    {"PosItem", &DragLevel::PosItem},
    {"ParentItem", &DragLevel::ParentItem},
    {"ParentItem1", &DragLevel::ParentItem1},
    {"ParentItem2", &DragLevel::ParentItem2},
    {"ParentNc", &DragLevel::ParentNc},
    {"ParentGirl", &DragLevel::ParentGirl},
    {"Obj1", &DragLevel::Obj1},
    {"Obj2", &DragLevel::Obj2},
    {"before", &DragLevel::before},
    {"after", &DragLevel::after},
};
struct ClipField {
    const char* name;
    fr::AudioClip* DragLevel::*member;
};
constexpr ClipField kClips[] = {{"audioClip", &DragLevel::audioClip}, {"audioClip1", &DragLevel::audioClip1}};

// The highest handler number, not the count: 6 means seven handlers, with number 0 written without
// a digit.
constexpr int kDragHandlers = 6;  // DragItem, DragItem1 ... DragItem6
constexpr int kTapHandlers = 1;   // TapItem, TapItem1

// What the rows need of the file: every field they name is set, handlers
// exist once each, and outcomes that act on "the item" belong to a drop row.
class RowCheck {
public:
    explicit RowCheck(const DragLevel& l) : l_(l) {}

    // Stops at the first row with a problem, so the author gets one message at a time, in table
    // order.
    std::optional<fr::Problem> run() {
        for (size_t i = 0; i < l_.drops.size() && !problem_; ++i) drop(l_.drops[i], "drops[" + std::to_string(i) + "]");
        for (size_t i = 0; i < l_.taps.size() && !problem_; ++i) tap(l_.taps[i], "taps[" + std::to_string(i) + "]");
        if (!problem_ && !l_.rope.empty()) {
            outcome(l_.rope, "rope", false);
            if (!problem_ && !l_.gameObject()->GetComponent<Swipe>())
                fail("components", "a level with a rope needs a Swipe on its object");
        }
        return problem_;
    }

private:
    void fail(const std::string& field, const std::string& why) {
        // Checks go on after a failure within a row, and the first message is kept.
        if (!problem_) problem_ = fr::Problem{field, why};
    }
    std::string at(const std::string& where) const { return l_.typeName() + "." + where; }
    void need(const SlotRef& s) {
        // The tests on the reference come before the lookup, so the table is not indexed for a
        // reference that names nothing or means the item's start.
        if (s && !s.start && !(l_.*kSlots[s.index].member)) fail(at(s.name), "required, but not set");
    }
    void need(const ClipRef& c) {
        if (c && !(l_.*kClips[c.index].member)) fail(at(c.name), "required, but not set");
    }
    // An action on the dragged item outside a drop row names what it acts on.
    void named(const SlotRef& s, bool inRow, const std::string& where) {
        if (!inRow && !s) fail(at(where), "names no object (there is no dragged item here)");
    }
    void drop(const DropRow& r, const std::string& where) {
        if (!r.item) return fail(at(where + ".item"), "required, but not set");
        need(r.item);
        need(r.dragParent);
        need(r.home);
        int h = r.handler();
        if (h < 0 || h > kDragHandlers) fail(at(where + ".n"), "no handler DragItem" + std::to_string(h) + " in the family");
        // `dropRow` returns the first match, so a second row on the same number would never be
        // reached.
        for (const DropRow& o : l_.drops)
            if (&o != &r && o.handler() == h) fail(at(where + ".n"), "two rows on the handler DragItem" + std::to_string(h));
        if (r.decoy && !r.rules.empty()) fail(at(where + ".rules"), "a decoy has no rules: every release sends it back");
        for (size_t i = 0; i < r.rules.size(); ++i) {
            std::string rule = where + ".rules[" + std::to_string(i) + "]";
            // `holds` starts from true, so a rule without tests would match at any release.
            if (r.rules[i].tests.empty()) fail(at(rule + ".if"), "a rule needs a test");
            for (auto& t : r.rules[i].tests) need(t.from);
            outcome(r.rules[i].then, rule + ".then", true);
        }
        outcome(r.otherwise, where + ".otherwise", true);
    }
    void tap(const TapRow& r, const std::string& where) {
        if (r.n < 0 || r.n > kTapHandlers) fail(at(where + ".n"), "no handler TapItem" + std::to_string(r.n) + " in the family");
        for (const TapRow& o : l_.taps)
            if (&o != &r && o.n == r.n) fail(at(where + ".n"), "two rows on the handler TapItem" + std::to_string(r.n));
        // `TapItem` does not treat a count of 0 or less as reached, so such an outcome would have
        // no tap to follow.
        if (!r.then.empty() && r.count <= 0) fail(at(where + ".count"), "\"then\" needs the count of taps it follows");
        need(r.lastClip);
        step(r.every, where, false);
        outcome(r.then, where + ".then", false);
    }
    void outcome(const DropOutcome& o, const std::string& where, bool inRow) {
        // The index appears only when there are several steps, so a lone step is named as plain
        // "rope" and the second of two as "rope[1]".
        for (size_t i = 0; i < o.size(); ++i) step(o[i], o.size() > 1 ? where + "[" + std::to_string(i) + "]" : where, inRow);
    }
    void step(const DropStep& s, const std::string& where, bool inRow) {
        for (auto& r : s.show) need(r);
        for (auto& r : s.hide) need(r);
        need(s.clip);
        need(s.place);
        need(s.carry.what);
        need(s.carry.at);
        need(s.move.what);
        need(s.move.to);
        need(s.turn.what);
        need(s.fade.what);
        need(s.shake.what);
        using R = DropStep::Result;
        if (!inRow && (s.result == R::Wrong || s.result == R::Back))
            fail(at(where + ".result"), "only a dropped item can go back");
        // `applyStep` takes the target of these actions from the drop row, and outside a row there
        // is none.
        if (!inRow && (s.scales || s.place || s.carry.what || s.move.to.start))
            fail(at(where), "acts on a dragged item, and there is none");
        // `need` lets an unnamed reference pass, and `applyStep` follows `carry.at` without a null
        // check, so its absence has to be caught here.
        if (s.carry.what && !s.carry.at) fail(at(where + ".carry.at"), "required, but not set");
        if (s.move.to) named(s.move.what, inRow, where + ".move.what");
        if (s.turn.given) named(s.turn.what, inRow, where + ".turn.what");
        if (s.fade.given) named(s.fade.what, inRow, where + ".fade.what");
    }

    const DragLevel& l_;
    std::optional<fr::Problem> problem_;
};

// Expands once for each number: 0 registers "DragItem" and "EndDragItem", 3 registers "DragItem3"
// and "EndDragItem3", each bound to its own template instance.
template <size_t... N>
void registerDragHandlers(fr::Registry::Builder<DragLevel>& t, std::index_sequence<N...>) {
    auto suffix = [](int n) { return n ? std::to_string(n) : std::string(); };
    ((t.handler("DragItem" + suffix(N), &DragLevel::DragItemN<N>),
      t.handler("EndDragItem" + suffix(N), &DragLevel::EndDragItemN<N>)),
     ...);
}

}  // namespace

// Gives the position in `kSlots` that `slot` later uses as its index, or -1 for an unknown name.
int dragSlotIndex(const std::string& name) {
    for (size_t i = 0; i < std::size(kSlots); ++i)
        if (name == kSlots[i].name) return int(i);
    return -1;
}

int dragClipIndex(const std::string& name) {
    for (size_t i = 0; i < std::size(kClips); ++i)
        if (name == kClips[i].name) return int(i);
    return -1;
}

FR_REGISTER(DragLevel) {
    t.base<Level>();
    for (auto& s : kSlots) t.field(s.name, s.member);
    for (auto& c : kClips) t.field(c.name, c.member);
    t.field("swipes", &DragLevel::swipes)
        .field("drops", &DragLevel::drops)
        .field("taps", &DragLevel::taps)
        .field("rope", &DragLevel::rope)
        .field("doneByItem", &DragLevel::doneByItem)
        .check([](const DragLevel& l) { return RowCheck(l).run(); });
    registerDragHandlers(t, std::make_index_sequence<kDragHandlers + 1>{});
    // The tap handlers are written out by hand below; raising the constant alone stops the build
    // here.
    static_assert(kTapHandlers == 1);
    t.handler("TapItem", &DragLevel::TapItemN<0>).handler("TapItem1", &DragLevel::TapItemN<1>);
}

fr::GameObject* DragLevel::slot(const SlotRef& s) const { return s.index >= 0 ? this->*kSlots[s.index].member : nullptr; }

// The pointer leads into `drops`, so the vector must not grow or shrink while a caller or a
// delayed step holds it.
DropRow* DragLevel::dropRow(int n) {
    for (DropRow& r : drops)
        if (r.handler() == n) return &r;
    return nullptr;
}

void DragLevel::Start() {
    for (DropRow& r : drops) {
        fr::GameObject* go = slot(r.item);
        if (!go) continue;
        fr::Transform& t = go->transform();
        r.start = r.space == StartRecord::Space::World ? StartRecord::world(t) : StartRecord::local(t, r.keepZ);
        // Kept in world space whatever space the start record uses, since distance tests and moves
        // back to the start work on world positions.
        r.startWorld = t.position();
    }
}

void DragLevel::Update() {
    // A cut has to wait while an item whose row has `holds` is being dragged, as `isCat` is set
    // from its drag until its release.
    if (rope.empty() || done() || isCat) return;
    if (cutRopeUnderPointer(gameObject()->GetComponent<Swipe>())) apply(rope, nullptr);
}

void DragLevel::DragItem(int n) {
    DropRow* r = done() ? nullptr : dropRow(n);
    fr::GameObject* go = r ? slot(r->item) : nullptr;
    if (!go) return;
    if (r->holds) isCat = true;
    if (fr::GameObject* parent = slot(r->dragParent)) go->transform().SetParent(&parent->transform(), true);
    followPointer(go->transform());
}

// A decoy goes straight back. Otherwise the first rule that holds decides, or with `each` all that
// hold; a later rule is then tested after the earlier outcomes were applied, so it sees what they
// moved. `otherwise` runs only when no rule held.
void DragLevel::EndDragItem(int n) {
    DropRow* r = done() ? nullptr : dropRow(n);
    if (!r || !slot(r->item)) return;
    if (r->holds) isCat = false;
    if (r->decoy) return sendBack(*r, true);
    bool any = false;
    for (DropRule& rule : r->rules) {
        if (!holds(rule, *r)) continue;
        any = true;
        apply(rule.then, r);
        if (!r->each) break;
    }
    if (!any) apply(r->otherwise, r);
}

void DragLevel::TapItem(int n) {
    if (done()) return;
    TapRow* r = nullptr;
    for (TapRow& t : taps)
        if (t.n == n) r = &t;
    if (!r) return;
    ++r->k;
    // With a count of 3, tap 3 is the first one counted and plays `lastClip` if there is one. Tap
    // 4 still counts for the clip, but the equality test at the end keeps `then` from being
    // applied again.
    bool counted = r->count > 0 && r->k >= r->count;
    // A copy, because the clip and shake are changed for this tap alone. It goes to `applyStep`
    // directly: `apply` would keep a pointer to a delayed step, and this one ends with the
    // function.
    DropStep every = r->every;
    if (counted && r->lastClip) every.clip = r->lastClip;
    // Cleared so that the shake is not started twice; it is started below, where it can carry the
    // callback.
    every.shake = {};
    applyStep(every, nullptr);
    if (fr::GameObject* go = slot(r->every.shake.what)) {
        std::function<void()> decide;
        if (r->onShake)
            decide = [this, r] {
                // Uses "at least" because further taps may have raised `k` before this runs, and
                // asks `done()` again because the level may have ended meanwhile.
                if (!done() && r->k >= r->count) apply(r->then, nullptr);
            };
        shake(go->transform(), r->every.shake.deg, std::move(decide));
    }
    if (counted && !r->onShake && r->k == r->count) apply(r->then, nullptr);
}

bool DragLevel::holds(DropRule& rule, DropRow& row) {
    fr::Transform& t = slot(row.item)->transform();
    bool all = true;
    for (const DropTest& test : rule.tests) {
        fr::GameObject* from = slot(test.from);
        // Distance is taken from the item's recorded start, from the named object, or is 0 when
        // the test names neither.
        float d = test.from.start ? planarDistance(t.position(), row.startWorld)
                  : from          ? planarDistance(t, from->transform())
                                  : 0;
        all = all && (test.away ? beyondReach(d, test.reach) : withinReach(d, test.reach));
    }
    if (!rule.sticky) return all;
    // A sticky rule that held once goes on holding at later releases, wherever the item is. It is
    // remembered only when the rule is actually tested, which an earlier match without `each`
    // prevents.
    rule.held = rule.held || all;
    return rule.held;
}

void DragLevel::apply(const DropOutcome& o, DropRow* row) {
    for (const DropStep& s : o) {
        // Delays count from this call and do not hold up the steps after them: with delays 2 and
        // 0, the second step runs first.
        if (s.delay <= 0) {
            applyStep(s, row);
            continue;
        }
        const DropStep* later = &s;  // rows stay put once the file is loaded
        TaskUtil::Delay(
            this, [this, later, row] { applyStep(*later, row); }, s.delay);
    }
}

// The named object if there is one, else the dragged item of the row, else null, as for a tap or
// rope step that names nothing.
fr::Transform* DragLevel::what(const SlotRef& s, DropRow* row) const {
    if (fr::GameObject* go = slot(s)) return &go->transform();
    fr::GameObject* go = row ? slot(row->item) : nullptr;
    return go ? &go->transform() : nullptr;
}

void DragLevel::applyStep(const DropStep& s, DropRow* row) {
    // Hiding goes first, so an object in both lists ends up shown.
    for (auto& r : s.hide) show(slot(r), false);
    for (auto& r : s.show) show(slot(r), true);
    if (s.clip) playClip(this->*kClips[s.clip.index].member);
    fr::Transform* target = what({}, row);
    if (target && s.scales) target->setLocalScale({s.scale.x, s.scale.y, target->localScale().z});
    if (target && s.place) {
        fr::Vec3 p = slot(s.place)->transform().position();
        // Only x and y are taken over; the item keeps its own z, as it does its z scale above.
        target->setPosition({p.x, p.y, target->position().z});
    }
    if (target && s.carry.what) {
        fr::Transform& carried = slot(s.carry.what)->transform();
        carried.SetParent(target, true);
        // The local position of `carry.at` is copied as it stands and now counts relative to the
        // dragged item, the new parent.
        carried.setLocalPosition(slot(s.carry.at)->transform().localPosition());
    }
    if (s.move.to) {
        fr::Vec3 to = s.move.to.start && row ? row->startWorld
                      : slot(s.move.to)      ? slot(s.move.to)->transform().position()
                                             : fr::Vec3{};
        if (fr::Transform* t = what(s.move.what, row)) fr::tw::Move(*t, to, s.move.seconds);
    }
    if (s.turn.given)
        if (fr::Transform* t = what(s.turn.what, row)) fr::tw::LocalRotate(*t, s.turn.to, s.turn.seconds);
    if (s.fade.given)
        if (fr::Transform* t = what(s.fade.what, row)) fr::tw::Fade(t->gameObject(), s.fade.to, s.fade.seconds);
    if (fr::GameObject* go = slot(s.shake.what)) shake(go->transform(), s.shake.deg);
    // Sets the end flag without telling the controller, for a step whose verdict is left to
    // another one. `doneByItem` chooses which flag is used, here and for Win and Lose.
    if (s.stop) (doneByItem ? isItem : isPlay) = true;
    using R = DropStep::Result;
    switch (s.result) {
        case R::Win:
        case R::Lose:
            (doneByItem ? isItem : isPlay) = true;
            // The flag is already set when the controller is called, and it stays set if there is
            // no controller.
            if (auto* gc = GameController::instance) s.result == R::Win ? gc->CheckWin(this) : gc->CheckLose(this);
            break;
        case R::Wrong:
        case R::Back:
            // Comes after the other actions of the step, so the restore acts on an item they have
            // already changed.
            if (row) sendBack(*row, s.result == R::Wrong);
            break;
        case R::None:
            break;
    }
}

void DragLevel::sendBack(DropRow& row, bool withSound) {
    if (withSound) playFail();
    fr::Transform& t = slot(row.item)->transform();
    fr::GameObject* home = slot(row.home);
    // `homeFirst` decides which parent the item has when its start is restored. For a local record
    // this matters, since the same local values give a different place under another parent.
    if (home && row.homeFirst) t.SetParent(&home->transform(), true);
    row.start.restore(t);
    if (home && !row.homeFirst) t.SetParent(&home->transform(), true);
}

}  // namespace game
