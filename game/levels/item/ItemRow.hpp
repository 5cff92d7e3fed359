#pragma once
// One row of an item level's table, as the level file writes it under
// "items": which handlers move which item where, what the move dims and
// shows, what its end hides, and what must have happened before it works.
//
//   {"n": 2, "item": "Trapdoor", "to": "TrapdoorDown", "slide": "y", "dirs": "down",
//    "badge": "Hints/Badge2", "label": "Hints/Badge2/Text2", "arrow": "Hints/Arrow2",
//    "onEnd": {"hide": ["Trapdoor/Im2"]}}
//
// Keys: "n" (TapItemN runs the row; DragItemN too unless "dragBy" names
// another drag handler, 0 for none), "item", "to" (PosN), "slide" ("x", "y"
// or "xy" for the whole position), "dirs" (the Swipes flags a drag accepts:
// "left", "right", "up", "down", one or a list), "seconds" (0.35), and
// "tapSeconds" when a tap slides at another pace; "badge", "label" (dimmed
// to 0.35) and "arrow" (shown), "badgeAgain"/"labelAgain" dimmed instead by
// every tap after the first; "onStart" (both handlers), "onTap", "onDrag" and
// "onEnd" effects; "keepsClick" (the click plays once per level); "needs"
// {"n": K, "ended": false, "dragOnly": false}: the row does nothing until row
// K's move has started (or ended), for both handlers or only the drag.
#include <vector>

#include "engine/data/FieldCodec.hpp"

namespace fr {
class AudioClip;
class Collider2D;
class Image;
class Text;
}  // namespace fr

namespace game {

enum class Slide { X, Y, XY };

// Drag directions as the Swipes control latches them.
struct Dirs {
    bool left = false, right = false, up = false, down = false;
    bool any() const { return left || right || up || down; }
};

// What a move (or a cut rope) changes besides the item: objects shown and
// hidden, badges and labels dimmed to 0.35, a clip, and colliders switched
// off for `offFor` seconds.
struct ItemEffects {
    std::vector<fr::GameObject*> show, hide, dim;
    fr::AudioClip* clip = nullptr;
    std::vector<fr::Collider2D*> off;
    float offFor = 0;
    bool hides = false;  // "hide" was written (for "onEnd": instead of the item)
};

struct ItemRow {
    int n = 0;
    int dragBy = -1;  // -1: n
    fr::Transform* item = nullptr;
    fr::Transform* to = nullptr;
    Slide slide = Slide::X;
    Dirs dirs;
    float seconds = 0.35f;
    float tapSeconds = -1;  // below 0: `seconds`
    fr::Image* badge = nullptr;
    fr::Text* label = nullptr;
    fr::GameObject* arrow = nullptr;
    fr::Image* badgeAgain = nullptr;
    fr::Text* labelAgain = nullptr;
    ItemEffects onStart, onTap, onDrag, onEnd;
    bool keepsClick = false;
    struct Needs {
        int n = 0;  // 0: nothing needed
        bool ended = false;
        bool dragOnly = false;
    } needs;

    // Play state.
    bool started = false, ended = false;
    int taps = 0;

    int dragHandler() const { return dragBy < 0 ? n : dragBy; }
};

}  // namespace game

namespace fr {
template <>
struct FieldCodec<game::ItemEffects> {
    static bool read(const Json& j, LoadContext& c, game::ItemEffects& out);
};
template <>
struct FieldCodec<game::ItemRow> {
    static bool read(const Json& j, LoadContext& c, game::ItemRow& out);
};
}  // namespace fr
