#include "engine/ui/Text.hpp"

#include <cmath>
#include <strings.h>

#include "engine/data/Registry.hpp"
#include "engine/render/TextCache.hpp"

namespace fr {

bool FieldCodec<TextAnchor>::read(const Json& j, LoadContext& c, TextAnchor& out) {
    static const char* const names[9] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                         "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    if (j.is_number_integer() && j.get<int>() >= 0 && j.get<int>() <= 8) {
        out = TextAnchor(j.get<int>());
        return true;
    }
    if (j.is_string())
        for (int i = 0; i < 9; ++i)
            if (strcasecmp(j.get<std::string>().c_str(), names[i]) == 0) {
                out = TextAnchor(i);
                return true;
            }
    c.fail("expected an alignment such as \"MiddleCenter\" or 0..8");
    return false;
}

FR_REGISTER(Text) {
    t.base<Graphic>();
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("bold", &Text::bold)
        .field("alignment", &Text::alignment)
        .field("wrap", &Text::wrap);
}

void Text::draw(DrawContext& ctx, const Affine& world) {
    if (text.empty() || ctx.apply(color).a <= 0.002f) return;
    Rect r = drawRect();
    Affine m = ctx.worldToPixel * world;
    Vec2 ps = render::pixelScale(m);
    if (ps.x <= 0 || ps.y <= 0) return;
    int px = int(std::lround(fontSize * ps.y));
    if (px < 1) return;
    int col = int(alignment) % 3, row = int(alignment) / 3;
    auto h = col == 0 ? render::HAlign::Left : col == 1 ? render::HAlign::Center : render::HAlign::Right;
    int wrapPx = wrap ? std::max(1, int(std::floor(std::fabs(r.w) * ps.x))) : 0;
    float scale = 1;
    render::TextureRef t = render::textTexture(text, px, bold, wrapPx, h, &scale);
    if (!t.texture) return;
    float tw = float(t.width) * scale / ps.x, th = float(t.height) * scale / ps.y;
    float x = col == 0 ? r.x : col == 1 ? r.x + (r.w - tw) / 2 : r.x + r.w - tw;
    float y = row == 0 ? r.y + r.h - th : row == 1 ? r.y + (r.h - th) / 2 : r.y;
    render::drawQuad(ctx, t.texture, m, {x, y, tw, th}, color);
}

}  // namespace fr
