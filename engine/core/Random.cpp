#include "engine/core/Random.hpp"

#include <chrono>
#include <random>

namespace fr::Random {

namespace {
std::mt19937_64& engine() {
    static std::mt19937_64 e(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()));
    return e;
}
}  // namespace

void seed(std::uint64_t s) { engine().seed(s); }

int Range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(engine());
}

float Range(float lo, float hi) {
    if (hi <= lo) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(engine());
}

float value() { return Range(0.0f, 1.0f); }

}  // namespace fr::Random
