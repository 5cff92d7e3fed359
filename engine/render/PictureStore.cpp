/*
 * Keeps rasterised pictures as files, one per key, each a header, the key and the pixel rows. save
 * writes such a file and load maps it back, handing out a pointer into the mapping instead of a
 * copy. Both go through fileOf for the name and sane for the limits, so what save accepts is what
 * load can take. keepOnly then clears the folder of what the given keys don't name. load reads
 * from the folder in the engine's state, while save and keepOnly are given theirs.
 */
#include "engine/render/PictureStore.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"

namespace fr::render::pictureStore {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'F', 'R', 'P', 'I', 'C', 'T', '0', '1'};
constexpr int kMaxSide = 16384;
constexpr const char* kSuffix = ".pic";

// Written to disk as it lies in memory, 48 bytes without padding. A change of layout needs a new
// kMagic, or old files would be read with the wrong fields.
struct Header {
    char magic[8];
    std::uint64_t hash;
    std::int32_t fullW, fullH, x0, y0, w, h;
    std::uint32_t opaque;
    std::uint32_t keyBytes;
};

struct State {
    std::string folder;
};
State& state() { return Engine::state<State>(); }

// The results live on disk as file names and source hashes, so changing either constant makes the
// stored pictures miss.
std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// One file per picture, named by its key.
fs::path fileOf(const std::string& folder, const std::string& key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(fnv1a(key)));
    return fs::path(folder) / (std::string(name) + kSuffix);
}

bool sane(const Header& h) {
    auto side = [](std::int32_t v) { return v > 0 && v <= kMaxSide; };
    return side(h.fullW) && side(h.fullH) && side(h.w) && side(h.h) && h.x0 >= 0 && h.y0 >= 0 && h.x0 + h.w <= h.fullW &&
           h.y0 + h.h <= h.fullH && h.opaque <= 1 && h.keyBytes < 4096;
}

}  // namespace

void setFolder(const std::string& folder) { state().folder = folder; }
bool enabled() { return !state().folder.empty(); }
const std::string& folder() { return state().folder; }

std::uint64_t sourceHash(std::string_view bytes) { return fnv1a(bytes); }

bool load(const std::string& key, std::uint64_t hash, Stored& out) {
    if (!enabled()) return false;
    const fs::path file = fileOf(state().folder, key);
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The size test comes first because the header is copied out of the mapping. A file shorter
    // than a header ends up as damaged below.
    void* map = ::fstat(fd, &st) == 0 && st.st_size >= off_t(sizeof(Header))
                    ? ::mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0)
                    : MAP_FAILED;
    ::close(fd);
    const size_t size = map == MAP_FAILED ? 0 : size_t(st.st_size);
    // The deleter also runs for a null pointer, hence its test. The mapping outlives the closed
    // descriptor, and also a later rename over the file or its removal, so pictures in use stay
    // readable.
    std::shared_ptr<const void> mapping(map == MAP_FAILED ? nullptr : map, [size](const void* m) {
        if (m) ::munmap(const_cast<void*>(m), size);
    });
    Header h{};
    if (mapping) std::memcpy(&h, mapping.get(), sizeof h);
    const char* bytes = static_cast<const char*>(mapping.get());
    // The size must match exactly: a 20-byte key and a 10 x 5 box need 48 + 20 + 200 = 268 bytes.
    // This also keeps the key and the rows inside the mapping for the reads that follow.
    bool whole = mapping && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && sane(h) &&
                 size == sizeof h + h.keyBytes + size_t(h.w) * size_t(h.h) * 4;
    // Another picture, or another version of this one: not damaged, just not it.
    if (whole && (std::string_view(bytes + sizeof h, h.keyBytes) != key || h.hash != hash)) return false;
    if (!whole) {
        std::error_code ec;
        fs::remove(file, ec);
        log::info("picture store: ", file.string(), " is damaged; it is made again");
        return false;
    }
    out.fullW = h.fullW;
    out.fullH = h.fullH;
    out.x0 = h.x0;
    out.y0 = h.y0;
    out.w = h.w;
    out.h = h.h;
    out.opaque = h.opaque != 0;
    out.pixels = bytes + sizeof h + h.keyBytes;
    out.file = std::move(mapping);
    return true;
}

// Of `box` only the sizes, the position and `opaque` are used; the pixels come from `rows`.
bool save(const std::string& folder, const std::string& key, std::uint64_t hash, const Stored& box, const Rows& rows) {
    if (folder.empty()) return false;
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.hash = hash;
    h.fullW = box.fullW;
    h.fullH = box.fullH;
    h.x0 = box.x0;
    h.y0 = box.y0;
    h.w = box.w;
    h.h = box.h;
    h.opaque = box.opaque ? 1 : 0;
    h.keyBytes = std::uint32_t(key.size());
    if (!sane(h)) return false;
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path file = fileOf(folder, key);
    // Written beside and renamed into place: a reader never sees half a file.
    const fs::path part = file.string() + ".part";
    bool ok = false;
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        ok = bool(out.write(reinterpret_cast<const char*>(&h), sizeof h)) &&
             bool(out.write(key.data(), std::streamsize(key.size())));
        for (int y = 0; ok && y < box.h; ++y)
            ok = bool(out.write(static_cast<const char*>(rows.row(y)), std::streamsize(box.w) * 4));
        // Buffered bytes may reach the disk only here, so the stream is checked again after
        // closing and before the rename.
        out.close();
        ok = ok && !out.fail();
    }
    if (ok) fs::rename(part, file, ec);
    if (ok && !ec) return true;
    fs::remove(part, ec);
    return false;
}

void keepOnly(const std::string& folder, const std::set<std::string>& keys) {
    if (folder.empty()) return;
    std::set<fs::path> keep;
    for (const auto& k : keys) keep.insert(fileOf(folder, k));
    std::error_code ec;
    // Collected first and removed after the walk, so the folder doesn't change under the iterator.
    // Leftover ".part" files go too, and an empty `keys` clears out everything.
    std::vector<fs::path> gone;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (!keep.count(it->path())) gone.push_back(it->path());
    for (const auto& p : gone) fs::remove(p, ec);
}

}  // namespace fr::render::pictureStore
