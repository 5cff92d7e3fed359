/*
 * Scans raw SVG text for its root tag, splits that tag into attributes and converts three of them
 * to numbers. findRoot collects the attributes, find looks them up by name and numbers parses
 * their values. A stage that meets a form it does not know gives up, and readSvgFrame turns that
 * into nullopt, so a caller gets a complete frame or none.
 */
#include "engine/render/SvgFrame.hpp"

#include <charconv>
#include <cmath>
#include <vector>

namespace fr::render {

namespace {

// Both views point into the text given to findRoot, so they must not outlive it.
struct Attribute {
    std::string_view name, value;
    char quote;
};

struct Root {
    size_t begin = 0;     // the root tag's '<'
    size_t attrsEnd = 0;  // just after its last attribute
    std::vector<Attribute> attributes;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::optional<Root> findRoot(std::string_view s) {
    size_t at = 0;
    while ((at = s.find("<svg", at)) != std::string_view::npos) {
        // The character after the name must end it, so a longer name such as "<svgx" is passed
        // over.
        if (at + 4 < s.size() && (isSpace(s[at + 4]) || s[at + 4] == '>')) break;
        at += 4;
    }
    if (at == std::string_view::npos) return std::nullopt;
    Root r;
    r.begin = at;
    size_t i = at + 4;
    while (i < s.size()) {
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size()) return std::nullopt;
        if (s[i] == '>' || s[i] == '/') break;
        size_t nameBegin = i;
        while (i < s.size() && s[i] != '=' && !isSpace(s[i]) && s[i] != '>') ++i;
        std::string_view name = s.substr(nameBegin, i - nameBegin);
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size() || s[i] != '=') return std::nullopt;
        ++i;
        while (i < s.size() && isSpace(s[i])) ++i;
        if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return std::nullopt;
        char quote = s[i++];
        size_t close = s.find(quote, i);
        if (close == std::string_view::npos) return std::nullopt;
        r.attributes.push_back({name, s.substr(i, close - i), quote});
        i = close + 1;
    }
    if (s.find('>', i) == std::string_view::npos) return std::nullopt;
    r.attrsEnd = i;
    return r;
}

// Whitespace- or comma-separated numbers; `pixels` accepts one "px" suffix.
bool numbers(std::string_view text, float* out, int count, bool pixels = false) {
    const char* p = text.data();
    const char* end = p + text.size();
    // Separators may be missing: "10-5" reads as 10 and then -5. Too few numbers fail, as
    // from_chars finds nothing at the end.
    for (int n = 0; n < count; ++n) {
        while (p < end && (isSpace(*p) || *p == ',')) ++p;
        auto [next, ec] = std::from_chars(p, end, out[n]);
        if (ec != std::errc() || !std::isfinite(out[n])) return false;
        p = next;
    }
    if (pixels && end - p >= 2 && p[0] == 'p' && p[1] == 'x') p += 2;
    while (p < end && isSpace(*p)) ++p;
    // Leftover text fails the whole value, so "100%" or "5em" is refused and not cut to its
    // number.
    return p == end;
}

// With a repeated name the first one wins.
const Attribute* find(const Root& r, std::string_view name) {
    for (const auto& a : r.attributes)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace

std::optional<SvgFrame> readSvgFrame(std::string_view svg) {
    auto root = findRoot(svg);
    if (!root || find(*root, "preserveAspectRatio")) return std::nullopt;
    const Attribute* box = find(*root, "viewBox");
    const Attribute* w = find(*root, "width");
    const Attribute* h = find(*root, "height");
    SvgFrame f;
    float v[4];
    if (!box || !numbers(box->value, v, 4) || v[2] <= 0 || v[3] <= 0) return std::nullopt;
    f.viewX = v[0], f.viewY = v[1], f.viewW = v[2], f.viewH = v[3];
    // With neither side given, one viewBox unit counts as one pixel.
    if (!w && !h) {
        f.width = f.viewW;
        f.height = f.viewH;
        return f;
    }
    if (!w || !h || !numbers(w->value, &f.width, 1, true) || !numbers(h->value, &f.height, 1, true)) return std::nullopt;
    if (f.width <= 0 || f.height <= 0) return std::nullopt;
    // The tolerance is a thousandth of the viewBox's aspect. For a 100 x 50 viewBox (aspect 2),
    // 200 x 100 passes, while 200 x 101 gives about 1.980, off by more than 0.002, and is refused.
    if (std::fabs(f.width / f.height - f.viewW / f.viewH) > 1e-3f * (f.viewW / f.viewH)) return std::nullopt;
    return f;
}

}  // namespace fr::render
