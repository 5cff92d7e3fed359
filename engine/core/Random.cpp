#include "engine/core/Random.hpp"

#include <chrono>
#include <optional>
#include <random>

#include "engine/core/Engine.hpp"

namespace fr::Random {

namespace {
// The seed given (--seed, a test) is a setting; a test's reset starts its
// sequence again, so every test sees the same picks.
struct Seed {
    static constexpr bool kKeptOnReset = true;
    std::optional<std::uint64_t> value;
};
struct Generator {
    std::mt19937_64 e{
        Engine::state<Seed>().value.value_or(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()))};
};
std::mt19937_64& engine() { return Engine::state<Generator>().e; }
}  // namespace

void seed(std::uint64_t s) {
    Engine::state<Seed>().value = s;
    engine().seed(s);
}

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
