/*
 * Turns the JSON rows of a drag level's file into drop rows, tap rows and outcomes, and works out
 * which handler number a drop row answers to. The FieldCodec readers at the end are the way in:
 * each walks the keys of one object with a RowReader and passes nested values to the small readers
 * above. Those end in readSlot and readClip, which replace a field's name by its index. Problems
 * are reported through the shared LoadContext, whose field path readList extends with the
 * element's index.
 */
#include "game/levels/drag/DropRow.hpp"

#include <cctype>

#include "game/levels/common/RowReader.hpp"

namespace game {

// A given n of 0 or more takes precedence over the item's name. Otherwise the scan walks back over
// the trailing digits: for "item21" it stops at 4, and the rest, "21", gives handler 21.
int DropRow::handler() const {
    if (n >= 0) return n;
    // The number the item's field ends in: item3 -> DragItem3, item -> DragItem.
    size_t digits = item.name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(item.name[digits - 1]))) --digits;
    // Without trailing digits the substring would be empty and std::stoi would throw, so that case
    // returns 0 first.
    return digits == item.name.size() ? 0 : std::stoi(item.name.substr(digits));
}

}  // namespace game

namespace fr {

using game::RowReader;

namespace {

// "start" is special only where the caller allows it; elsewhere it is looked up like any other
// name.
bool readSlot(const Json& j, LoadContext& c, game::SlotRef& out, bool startAllowed = false) {
    if (!j.is_string()) {
        c.fail("expected the name of one of the level's fields");
        return false;
    }
    out.name = j.get<std::string>();
    out.start = startAllowed && out.name == "start";
    // A start reference keeps index -1, so code that uses a SlotRef has to look at start before it
    // uses index.
    out.index = out.start ? -1 : game::dragSlotIndex(out.name);
    if (out.start || out.index >= 0) return true;
    c.fail("\"" + out.name + "\" is not a field of the level that rows can name");
    return false;
}

// A list read element by element with `one`, the index in the error line;
// where `single` allows it, a lone element stands for a list of one.
template <typename T, typename F>
bool readList(const Json& j, LoadContext& c, std::vector<T>& out, F one, bool single = false) {
    // A lone element is read under the unchanged field path, since it has no index to report.
    if (single && !j.is_array()) {
        out.assign(1, T{});
        return one(j, c, out[0]);
    }
    if (!j.is_array()) {
        c.fail("expected a list");
        return false;
    }
    // Clearing before the resize gives every element its default values, so nothing from an
    // earlier content of the list survives.
    out.clear();
    out.resize(j.size());
    std::string base = c.field;
    for (size_t i = 0; i < j.size(); ++i) {
        c.field = base + "[" + std::to_string(i) + "]";
        // This return leaves c.field on the failing element, for example "rules[2]"; the base path
        // is put back only after a complete list.
        if (!one(j[i], c, out[i])) return false;
    }
    c.field = base;
    return true;
}

bool readSlots(const Json& j, LoadContext& c, std::vector<game::SlotRef>& out) {
    return readList(
        j, c, out, [](const Json& v, LoadContext& ctx, game::SlotRef& s) { return readSlot(v, ctx, s); }, true);
}

// A value that is not a string and a name that is not a clip field end in the same error.
bool readClip(const Json& j, LoadContext& c, game::ClipRef& out) {
    if (j.is_string()) {
        out.name = j.get<std::string>();
        out.index = game::dragClipIndex(out.name);
        if (out.index >= 0) return true;
    }
    c.fail("expected \"audioClip\" or \"audioClip1\"");
    return false;
}

// Reads `key` as a field name (or "start" where allowed) into `out`.
auto slot(game::SlotRef& out, bool startAllowed = false) {
    // The returned reader holds `out` by reference, so it must not be kept longer than the struct
    // it fills.
    return [&out, startAllowed](const Json& v, LoadContext& c) { return readSlot(v, c, out, startAllowed); };
}

bool readTest(const Json& j, LoadContext& c, game::DropTest& out) {
    RowReader r(j, c);
    bool within = r.has("within"), away = r.has("away");
    // The two flags are equal when both keys are present or both are absent, so one comparison
    // turns down either case.
    if (within == away) {
        c.fail("a test gives \"within\" or \"away\"");
        return false;
    }
    out.away = away;
    r.with("from", slot(out.from, true)).read(away ? "away" : "within", out.reach);
    // Without "from" the slot keeps index -1 and no start, and so tests false.
    if (r.finish() && !out.from) {
        c.fail("a test needs \"from\"");
        return false;
    }
    return !c.failed;
}

// The keys of a step, read from `r`; a tap row shares them.
void readStepKeys(RowReader& r, game::DropStep& s) {
    using R = game::DropStep::Result;
    r.read("delay", s.delay);
    r.with("show", [&s](const Json& v, LoadContext& c) { return readSlots(v, c, s.show); });
    r.with("hide", [&s](const Json& v, LoadContext& c) { return readSlots(v, c, s.hide); });
    r.with("clip", [&s](const Json& v, LoadContext& c) { return readClip(v, c, s.clip); });
    // The presence of the key is stored apart because the default scale of 0, 0 could not be told
    // from one given in the row.
    s.scales = r.has("scale");
    r.read("scale", s.scale).with("place", slot(s.place)).read("stop", s.stop);
    r.with("carry", [&s](const Json& v, LoadContext& c) {
        RowReader m(v, c);
        m.with("what", slot(s.carry.what)).with("at", slot(s.carry.at));
        return m.finish();
    });
    r.with("move", [&s](const Json& v, LoadContext& c) {
        RowReader m(v, c);
        // Of a step's slots only this destination may be "start"; the others must name a field.
        m.with("what", slot(s.move.what)).with("to", slot(s.move.to, true)).read("seconds", s.move.seconds);
        return m.finish();
    });
    r.with("turn", [&s](const Json& v, LoadContext& c) {
        RowReader m(v, c);
        // A turn to 0 degrees with no "what" would look the same as no turn at all, so the flag
        // records that the key was there. The fade below does likewise.
        s.turn.given = true;
        m.with("what", slot(s.turn.what)).read("to", s.turn.to).read("seconds", s.turn.seconds);
        return m.finish();
    });
    r.with("fade", [&s](const Json& v, LoadContext& c) {
        RowReader m(v, c);
        s.fade.given = true;
        m.with("what", slot(s.fade.what)).read("to", s.fade.to).read("seconds", s.fade.seconds);
        return m.finish();
    });
    r.with("shake", [&s](const Json& v, LoadContext& c) {
        RowReader m(v, c);
        m.with("what", slot(s.shake.what)).read("deg", s.shake.deg);
        return m.finish();
    });
    r.with("result", [&s](const Json& v, LoadContext& c) {
        return game::readName(v, c, s.result,
                              {{"win", R::Win}, {"lose", R::Lose}, {"wrong", R::Wrong}, {"back", R::Back}, {"none", R::None}});
    });
}

bool readStep(const Json& j, LoadContext& c, game::DropStep& out) {
    RowReader r(j, c);
    readStepKeys(r, out);
    return r.finish();
}

bool readRule(const Json& j, LoadContext& c, game::DropRule& out) {
    RowReader r(j, c);
    // The final `true` lets a rule give one test object in place of a list of one.
    r.with("if", [&out](const Json& v, LoadContext& ctx) { return readList(v, ctx, out.tests, readTest, true); });
    r.read("sticky", out.sticky).read("then", out.then);
    return r.finish();
}

}  // namespace

// An empty list is accepted and gives an outcome without steps, which differs from a single step
// whose result is None.
bool FieldCodec<game::DropOutcome>::read(const Json& j, LoadContext& c, game::DropOutcome& out) {
    if (j.is_array()) return readList(j, c, out, readStep);
    out.assign(1, {});
    return readStep(j, c, out[0]);
}

bool FieldCodec<game::DropRow>::read(const Json& j, LoadContext& c, game::DropRow& out) {
    RowReader r(j, c);
    r.with("item", slot(out.item)).read("n", out.n);
    r.with("start", [&out](const Json& v, LoadContext& ctx) {
        using S = game::StartRecord::Space;
        return game::readName(v, ctx, out.space, {{"world", S::World}, {"local", S::Local}});
    });
    r.read("keepZ", out.keepZ).with("dragParent", slot(out.dragParent)).with("home", slot(out.home));
    r.read("homeFirst", out.homeFirst).read("decoy", out.decoy).read("holds", out.holds).read("each", out.each);
    r.with("rules", [&out](const Json& v, LoadContext& ctx) { return readList(v, ctx, out.rules, readRule); });
    // The outcome starts out as wrongDrop(), so a row that leaves the key out keeps the wrong
    // drop.
    r.read("otherwise", out.otherwise);
    return r.finish();
}

bool FieldCodec<game::TapRow>::read(const Json& j, LoadContext& c, game::TapRow& out) {
    RowReader r(j, c);
    r.read("n", out.n).read("count", out.count).read("then", out.then).read("onShake", out.onShake);
    r.with("lastClip", [&out](const Json& v, LoadContext& ctx) { return readClip(v, ctx, out.lastClip); });
    // The step's keys lie in the same object as "n" and "count", so they are read through the same
    // reader before it finishes.
    readStepKeys(r, out.every);
    return r.finish();
}

}  // namespace fr
