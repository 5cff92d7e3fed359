#pragma once
// Trimming of the picture caches: entries not drawn for `keepFrames` go,
// then, while the cache holds more than its budget, the least recently
// drawn. What the last two frames drew always stays, so a screen never
// loses its own pictures.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace fr::render {

// `map` values have `lastUsed` (a frame); `drop(it)` frees one entry, lowers
// `bytes` and returns the next iterator. `shownFrames`: how many of the last
// frames' pictures are never dropped for the budget (1: this frame's only,
// once all it needs has been asked for).
template <class Map, class Drop>
void trimCache(Map& map, const std::size_t& bytes, std::size_t budget, std::uint64_t frame, std::uint64_t keepFrames, Drop drop,
               std::uint64_t shownFrames = 2) {
    for (auto it = map.begin(); it != map.end();) it = it->second.lastUsed + keepFrames < frame ? drop(it) : std::next(it);
    if (bytes <= budget) return;
    std::vector<typename Map::iterator> old;
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it->second.lastUsed + shownFrames <= frame) old.push_back(it);
    std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : old) {
        if (bytes <= budget) break;
        drop(it);
    }
}

}  // namespace fr::render
