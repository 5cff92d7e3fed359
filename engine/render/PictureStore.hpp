#pragma once
// The pictures of the program's first screen, kept on disk between runs, so
// that a start whose first screen is the last one's shows it without
// rasterising anything. A file holds one picture as its texture takes it
// (the visible box of the whole picture, RGBA rows) and serves only while
// its source file is byte for byte the same and the file itself is whole;
// any other file is removed and the picture made again. The store keeps the
// pictures of the latest first screen only: a few megabytes at most.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace fr::render::pictureStore {

// Where the store lives; empty (the default, as in tests) keeps nothing.
// Pictures are read from it while a frame is made, and written after it.
void setFolder(const std::string& folder);
bool enabled();

// A hash of a source file's bytes that decides whether a stored picture
// still shows it.
std::uint64_t sourceHash(std::string_view bytes);

struct Stored {
    int fullW = 0, fullH = 0;          // the whole picture
    int x0 = 0, y0 = 0, w = 0, h = 0;  // the box the pixels cover
    bool opaque = false;
    // w x h RGBA32 rows, w * 4 bytes apart, in the file mapped read-only;
    // valid while `file` is held.
    const void* pixels = nullptr;
    std::shared_ptr<const void> file;
};

// The stored picture of `key` made from a source with `hash`; false when
// there is none that serves (a damaged one is removed, with a log line).
// Nothing is copied: the file is mapped. Safe on any thread.
bool load(const std::string& key, std::uint64_t hash, Stored& out);

// One row of the box at a time, top to bottom, w * 4 bytes each.
struct Rows {
    virtual ~Rows() = default;
    virtual const void* row(int y) const = 0;
};
// Writes the picture of `key` into `folder`, whole or not at all (safe on
// any thread); false when it could not be written.
bool save(const std::string& folder, const std::string& key, std::uint64_t hash, const Stored& box, const Rows& rows);

// Removes every stored picture in `folder` but those of `keys`.
void keepOnly(const std::string& folder, const std::set<std::string>& keys);

// The folder set, for the writer of a first screen.
const std::string& folder();

}  // namespace fr::render::pictureStore
