/*
 * Turns a hex colour string into float channels from 0 to 1.
 */
#include "engine/core/Math.hpp"

#include <cstring>

namespace fr {

static int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Color::parse(const char* hex, Color& out) {
    if (!hex || hex[0] != '#') return false;
    size_t n = std::strlen(hex + 1);
    if (n != 6 && n != 8) return false;
    // Six digits leave alpha at 1: "#ff8000" gives 1, 0.502, 0, 1. The output is written only
    // after every pair parses, so failure leaves it untouched.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = hexDigit(hex[1 + 2 * i]), lo = hexDigit(hex[2 + 2 * i]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

}  // namespace fr
