/*
 * Reads the item rows and their effects from level-file JSON into the row structs. The row codec
 * passes plain keys to a RowReader and hands "slide", "dirs" and "needs" to the local helpers,
 * while the effect lists go through the ItemEffects codec. Absent keys rely on the defaults in the
 * structs, and each reader ends in finish(), whose result is the codec's answer.
 */
#include "game/levels/item/ItemRow.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/levels/common/RowReader.hpp"

namespace fr {

using game::RowReader;

namespace {

bool readSlide(const Json& j, LoadContext& c, game::Slide& out) {
    return game::readName(j, c, out, {{"x", game::Slide::X}, {"y", game::Slide::Y}, {"xy", game::Slide::XY}});
}

// Accepts one word or a list: "up" sets only up, while ["left", "right"] sets both flags. Flags
// are cleared first, so an empty list leaves any() false. A bad word stops the loop, with flags
// from earlier words still set.
bool readDirs(const Json& j, LoadContext& c, game::Dirs& out) {
    out = {};
    auto one = [&](const Json& v) {
        enum D { L, R, U, Dn } d = L;
        if (!game::readName(v, c, d, {{"left", L}, {"right", R}, {"up", U}, {"down", Dn}})) return false;
        (d == L ? out.left : d == R ? out.right : d == U ? out.up : out.down) = true;
        return true;
    };
    if (!j.is_array()) return one(j);
    for (auto& v : j)
        if (!one(v)) return false;
    return true;
}

bool readNeeds(const Json& j, LoadContext& c, game::ItemRow::Needs& out) {
    RowReader r(j, c);
    r.read("n", out.n).read("ended", out.ended).read("dragOnly", out.dragOnly);
    return r.finish();
}

}  // namespace

bool FieldCodec<game::ItemEffects>::read(const Json& j, LoadContext& c, game::ItemEffects& out) {
    RowReader r(j, c);
    // Records the key itself, not its contents: "hide": [] gives an empty list but hides is true,
    // which for "onEnd" still replaces hiding the item.
    out.hides = r.has("hide");
    r.read("show", out.show).read("hide", out.hide).read("dim", out.dim).read("clip", out.clip);
    r.read("off", out.off).read("offFor", out.offFor);
    return r.finish();
}

bool FieldCodec<game::ItemRow>::read(const Json& j, LoadContext& c, game::ItemRow& out) {
    RowReader r(j, c);
    r.read("n", out.n).read("dragBy", out.dragBy).read("item", out.item).read("to", out.to);
    r.with("slide", [&out](const Json& v, LoadContext& ctx) { return readSlide(v, ctx, out.slide); });
    r.with("dirs", [&out](const Json& v, LoadContext& ctx) { return readDirs(v, ctx, out.dirs); });
    r.read("seconds", out.seconds).read("tapSeconds", out.tapSeconds);
    r.read("badge", out.badge).read("label", out.label).read("arrow", out.arrow);
    r.read("badgeAgain", out.badgeAgain).read("labelAgain", out.labelAgain);
    r.read("onStart", out.onStart).read("onTap", out.onTap).read("onDrag", out.onDrag).read("onEnd", out.onEnd);
    r.read("keepsClick", out.keepsClick);
    r.with("needs", [&out](const Json& v, LoadContext& ctx) { return readNeeds(v, ctx, out.needs); });
    return r.finish();
}

}  // namespace fr
