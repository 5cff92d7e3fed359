#include "engine/ui/TextFit.hpp"

#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/render/TextCache.hpp"

namespace fr::textfit {

namespace {

constexpr int kMeasurePx = 64;
// Glyphs are hinted per size, and a line is drawn with its kerning: a little room.
constexpr float kSlack = 0.97f;

float widthAt(const std::string& s, bool bold) {
    int w = 0;
    render::textWidth(s, kMeasurePx, bold, w);
    return float(w);
}

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(part);
    if (!s.empty() && s.back() == sep) out.emplace_back();
    return out;
}

// In measuring pixels: the lines' widest width and their count, wrapping at
// spaces to `limit` (<= 0: no wrapping). A word wider than the limit makes
// its own line and counts as wider.
Extent layout(const std::string& text, bool bold, float limit) {
    Extent e;
    for (const std::string& para : split(text, '\n')) {
        if (limit <= 0) {
            e.width = std::max(e.width, widthAt(para, bold));
            ++e.lines;
            continue;
        }
        std::string line;
        int linesHere = 0;
        for (const std::string& word : split(para, ' ')) {
            std::string next = line.empty() ? word : line + " " + word;
            if (!line.empty() && widthAt(next, bold) > limit) {
                e.width = std::max(e.width, widthAt(line, bold));
                ++linesHere;
                line = word;
            } else {
                line = next;
            }
        }
        e.width = std::max(e.width, widthAt(line, bold));
        e.lines += linesHere + 1;
    }
    int height = 0, skip = 0;
    render::lineMetrics(kMeasurePx, bold, height, skip);
    e.height = e.lines > 0 ? float(height + (e.lines - 1) * skip) : 0;
    return e;
}

}  // namespace

Extent measure(const std::string& text, bool bold, float fontSize, float boxWidth, bool wrap) {
    if (fontSize <= 0) return {};
    const float k = fontSize / float(kMeasurePx);
    Extent e = layout(text, bold, wrap ? boxWidth / k : 0);
    e.width *= k;
    e.height *= k;
    return e;
}

float fittedSize(const std::string& text, bool bold, float fontSize, float boxWidth, float boxHeight, bool wrap) {
    // No box to fit (a rectangle left at zero): the size as asked.
    if (text.empty() || fontSize <= 0 || boxWidth <= 1 || boxHeight <= 1) return fontSize;
    auto fits = [&](float size) {
        Extent e = measure(text, bold, size, boxWidth * kSlack, wrap);
        return e.width <= boxWidth * kSlack && e.height <= boxHeight;
    };
    if (fits(fontSize)) return fontSize;
    float lo = fontSize * kMinShare, hi = fontSize;
    if (!fits(lo)) return lo;
    for (int i = 0; i < 10; ++i) {
        float mid = (lo + hi) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

}  // namespace fr::textfit
