#pragma once
// Whether a picture has been asked for at one size for several frames in a
// row. While a size changes every frame (a scale tween), the caches serve
// the nearest picture they have instead of making one per frame, and make
// the exact size once it holds still.
#include <cstdint>
#include <map>

#include "engine/core/Time.hpp"

namespace fr::render {

// A borrowed picture drawn more than this much larger than it was made
// looks blocky; a better one is made even while the size still changes (a
// popup growing in from nothing).
constexpr int kMaxBorrowUpscalePercent = 150;
inline bool tooSmallToBorrow(int made, int wanted) { return made * kMaxBorrowUpscalePercent < wanted * 100; }

template <class Key>
class SteadySizes {
public:
    static constexpr std::uint64_t kSteadyFrames = 8;

    // Notes that `key` is wanted this frame; true once it has been for kSteadyFrames.
    bool steady(const Key& key) {
        std::uint64_t now = Time::frameCount();
        Streak& s = streaks_[key];
        if (s.last + 1 < now || s.last > now) s.first = now;
        s.last = now;
        return now - s.first >= kSteadyFrames;
    }
    void forget(const Key& key) { streaks_.erase(key); }
    // Drops streaks that broke off.
    void trim(std::uint64_t frame) {
        for (auto it = streaks_.begin(); it != streaks_.end();)
            it = it->second.last + 2 < frame ? streaks_.erase(it) : std::next(it);
    }
    void clear() { streaks_.clear(); }

private:
    struct Streak {
        std::uint64_t first = 0, last = 0;
    };
    std::map<Key, Streak> streaks_;
};

}  // namespace fr::render
