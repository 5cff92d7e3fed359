/*
 * Draws a string as one textured quad and can make that texture ahead of time. Both paths first
 * turn the world matrix and the rectangle into a pixel style: glyph size, wrap width and alignment
 * cell. The font size behind that style comes from a fit that is remembered between calls, so an
 * unchanged label is not measured again each frame.
 */
#include "engine/ui/Text.hpp"

#include <cmath>
#include <strings.h>

#include "engine/data/Registry.hpp"
#include "engine/render/TextCache.hpp"
#include "engine/ui/TextFit.hpp"

namespace fr {

bool FieldCodec<TextAnchor>::read(const Json& j, LoadContext& c, TextAnchor& out) {
    static const char* const names[9] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                         "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
    // An integer outside 0..8 is not a string either, so it ends in the error below and `out`
    // stays untouched.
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
        .field("wrap", &Text::wrap)
        .field("bestFit", &Text::bestFit);
}

float Text::fittedFontSize() const {
    if (!bestFit) return fontSize;
    const Rect r = drawRect();
    const float w = std::fabs(r.w), h = std::fabs(r.h);
    // Every input of the fit is compared, so a new one must be added here too or a stale size is
    // returned. The stored sizes start at -1, which a width from fabs cannot equal, so the first
    // call measures.
    if (fitText_ != text || fitFor_[0] != fontSize || fitFor_[1] != w || fitFor_[2] != h || fitStyle_[0] != bold ||
        fitStyle_[1] != wrap) {
        fitText_ = text;
        fitFor_[0] = fontSize;
        fitFor_[1] = w;
        fitFor_[2] = h;
        fitStyle_[0] = bold;
        fitStyle_[1] = wrap;
        fitted_ = textfit::fittedSize(text, bold, fontSize, w, h, wrap);
    }
    return fitted_;
}

bool Text::styleUnder(const Affine& m, const Rect& r, Style& s) const {
    s.ps = render::pixelScale(m);
    if (s.ps.x <= 0 || s.ps.y <= 0) return false;
    s.px = toPixels(std::round(fittedFontSize() * s.ps.y));
    if (s.px < 1) return false;
    // The enum runs row by row: MiddleRight is 5, giving column 5 % 3 = 2 and row 5 / 3 = 1.
    s.col = int(alignment) % 3;
    s.row = int(alignment) / 3;
    // Zero means no wrapping, so a very narrow box is held at one pixel or more.
    s.wrapPx = wrap ? std::max(1, toPixels(std::floor(std::fabs(r.w) * s.ps.x))) : 0;
    return true;
}

render::HAlign Text::hAlign(int col) const {
    return col == 0 ? render::HAlign::Left : col == 1 ? render::HAlign::Center : render::HAlign::Right;
}

void Text::prefetch(DrawContext& ctx, const Affine& world) {
    Style s;
    // Takes its style from the same function as draw(), so the text warmed has the size and
    // wrapping that draw() will ask for.
    if (!ctx.warming || text.empty() || !styleUnder(ctx.worldToPixel * world, drawRect(), s)) return;
    render::warmText(text, s.px, bold, s.wrapPx, hAlign(s.col));
}

void Text::draw(DrawContext& ctx, const Affine& world) {
    if (text.empty() || ctx.apply(color).a <= 0.002f) return;
    Rect r = drawRect();
    Affine m = ctx.worldToPixel * world;
    Style s;
    if (!styleUnder(m, r, s)) return;
    float scale = 1;
    render::TextureRef t = render::textTexture(text, s.px, bold, s.wrapPx, hAlign(s.col), &scale);
    if (!t.texture) return;
    // From pixels back to local units: 300 pixels with `scale` 1 and 1.5 pixels per unit are 200
    // units.
    float tw = float(t.width) * scale / s.ps.x, th = float(t.height) * scale / s.ps.y;
    float x = s.col == 0 ? r.x : s.col == 1 ? r.x + (r.w - tw) / 2 : r.x + r.w - tw;
    // y grows upwards, so the top row subtracts the height from the rectangle's upper edge.
    float y = s.row == 0 ? r.y + r.h - th : s.row == 1 ? r.y + (r.h - th) / 2 : r.y;
    render::drawQuad(ctx, t.texture, m, {x, y, tw, th}, color);
}

}  // namespace fr
