#pragma once
// The rows of a drag level's file: its draggable items with their release
// rules ("drops"), its taps ("taps") and what cutting its rope does
// ("rope"). Rows name the level's objects by the fields that hold them
// ("item", "Pos1", "ParentItem2", ...; DragLevel lists them), so that the
// file says each object once and a row reads like the family's table:
//
//   "drops": [{"item": "item", "start": "world",
//              "rules": [{"if": {"from": "Pos", "within": 1.2}, "then": {"result": "wrong"}}],
//              "otherwise": {"result": "win"}}],
//   "taps": [{"n": 1, "clip": "audioClip", "show": ["Obj1"], "hide": ["Obj2"]}]
//
// A drop row: "item", "n" (its DragItemN/EndDragItemN, 0 for DragItem; by
// default the number the item's field ends in, 0 for "item"), "start" ("world" or "local")
// and "keepZ", "dragParent" (held under it), "home" and "homeFirst" (a wrong
// drop goes under it, after going back unless homeFirst), "decoy" (every
// release is a wrong drop), "holds" (while held it blocks the rope; give it
// "otherwise": {"result": "back"} for a silent return), "each" (every rule that holds applies, not just
// the first), "rules" and "otherwise" (default: a wrong drop).
// A rule: "if" (a test or a list that must all hold: {"from": FIELD or
// "start", "within": reach} or {"from": ..., "away": reach}; within is <=,
// away is >=), "sticky" (once it held, it holds at every later release),
// "then" (an outcome).
// An outcome is a step or a list of steps, each after its "delay" seconds:
// "show"/"hide" (fields), "clip" ("audioClip"/"audioClip1"), "scale" [x, y]
// of the item, "place" (the item at a field's position at once), "carry"
// {"what", "at"} (what goes under the item, at another field's local
// position), "move" {"what", "to" (a field or "start"), "seconds"}, "turn"
// {"what", "to" degrees, "seconds"}, "fade" {"what", "to", "seconds"},
// "shake" {"what", "deg"}, and "result": "win" or "lose" (the level is then
// done), "wrong" (the fail sound and back), "back" (back without a sound);
// "stop" ends the level's input at once, before a delayed result, so that
// the release that decided it is not overtaken by a tap in the meantime.
// "what" is the dragged item unless named.
// A tap row: "n" (TapItemN, 0 for TapItem), the step done at every tap, "count"
// with "then" (the outcome of the count-th tap), "lastClip" (played instead
// of "clip" from that tap on) and "onShake" (the count decides when a shake
// pass ends, not at the tap).
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/data/FieldCodec.hpp"
#include "game/levels/common/Moves.hpp"

namespace game {

// A field of the drag level named in a row; index into DragLevel's fields.
struct SlotRef {
    std::string name;
    int index = -1;
    bool start = false;  // "start": the dragged item's own start (where a row allows it)
    explicit operator bool() const { return index >= 0 || start; }
};
// Likewise a clip field ("audioClip", "audioClip1").
struct ClipRef {
    std::string name;
    int index = -1;
    explicit operator bool() const { return index >= 0; }
};

struct DropTest {
    SlotRef from;
    float reach = 0;
    bool away = false;  // >= reach instead of <= reach
};

struct DropStep {
    float delay = 0;
    std::vector<SlotRef> show, hide;
    ClipRef clip;
    bool scales = false;
    fr::Vec2 scale{};
    SlotRef place;
    struct Carry {
        SlotRef what, at;
    } carry;
    struct Move {
        SlotRef what, to;
        float seconds = 0;
    } move;
    struct Turn {
        SlotRef what;
        float to = 0, seconds = 0;
        bool given = false;
    } turn;
    struct Fade {
        SlotRef what;
        float to = 1, seconds = 0;
        bool given = false;
    } fade;
    struct Shake {
        SlotRef what;
        float deg = 0.75f;
    } shake;
    bool stop = false;  // sets the done flag without reporting
    enum class Result { None, Win, Lose, Wrong, Back } result = Result::None;
};
using DropOutcome = std::vector<DropStep>;

// The outcome a release has where no rule says otherwise.
inline DropOutcome wrongDrop() {
    DropStep s;
    s.result = DropStep::Result::Wrong;
    return {s};
}

struct DropRule {
    std::vector<DropTest> tests;
    bool sticky = false;
    DropOutcome then;
    bool held = false;  // a sticky rule that has held
};

struct DropRow {
    SlotRef item;
    int n = -1;  // -1: from the item's field
    StartRecord::Space space = StartRecord::Space::World;
    bool keepZ = false;
    SlotRef dragParent, home;
    bool homeFirst = false;
    bool decoy = false;
    bool holds = false;
    bool each = false;
    std::vector<DropRule> rules;
    DropOutcome otherwise = wrongDrop();

    StartRecord start;      // taken before the first frame
    fr::Vec3 startWorld{};  // the same point in world space, for "from": "start"
    int handler() const;    // 0: DragItem/EndDragItem, N: DragItemN/EndDragItemN
};

struct TapRow {
    int n = 0;  // 0: TapItem
    DropStep every;
    int count = 0;
    DropOutcome then;
    ClipRef lastClip;
    bool onShake = false;
    int k = 0;  // taps so far
};

// The field names rows may use (DragLevel's), by index.
int dragSlotIndex(const std::string& name);
int dragClipIndex(const std::string& name);

}  // namespace game

namespace fr {
template <>
struct FieldCodec<game::DropOutcome> {
    static bool read(const Json& j, LoadContext& c, game::DropOutcome& out);
};
template <>
struct FieldCodec<game::DropRow> {
    static bool read(const Json& j, LoadContext& c, game::DropRow& out);
};
template <>
struct FieldCodec<game::TapRow> {
    static bool read(const Json& j, LoadContext& c, game::TapRow& out);
};
}  // namespace fr
