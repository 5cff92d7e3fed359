#pragma once
// The one source of random picks, seeded from the command line (--seed) so
// that runs can be repeated.
#include <cstdint>

namespace fr::Random {

void seed(std::uint64_t s);
// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
float value();  // [0, 1]

}  // namespace fr::Random
