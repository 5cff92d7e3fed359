#include "engine/platform/Prefs.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Json.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/PrefsWriter.hpp"

namespace fr {

namespace {

// Guards the store. It is not the engine's: a write may still come in while
// the engine drops the store (the end of the program), and waits for it here.
std::recursive_mutex g_mutex;

// Held by the engine; a test's reset closes the store (its last changes
// written first), and the next use opens it again.
struct Store {
    std::string dir, file;
    // Changed under g_mutex and the writer's lock; the writer thread reads
    // them under its lock alone, the game under g_mutex.
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
    bool opened = false;
    // False when the file must not be replaced (it could not be read) or
    // cannot be (no save directory): the run plays on in memory.
    bool writable = true;
    // Made by open(), after dir and file, which stay as they are until it goes.
    std::unique_ptr<PrefsWriter> writer;
    Store() = default;
    Store(const Store&) = delete;
    ~Store() {
        std::lock_guard lock(g_mutex);
        writer.reset();  // writes what is pending
    }
    std::string serialised() const {
        Json doc = {{"ints", ints}, {"strings", strings}};
        // A string that is not UTF-8 is stored with U+FFFD in place of its bad bytes.
        return doc.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
    }
};
// Under g_mutex.
Store& store() { return Engine::state<Store>(); }

// Under g_mutex: the open store back to closed, its last changes on disk.
void closeStore() {
    Store& prefs = store();
    prefs.writer.reset();
    prefs.ints.clear();
    prefs.strings.clear();
    prefs.dir.clear();
    prefs.file.clear();
    prefs.opened = false;
    prefs.writable = true;
}

// A store used before open() lives in the user's save directory, never the
// working directory.
void ensureOpen() {
    if (!store().opened) Prefs::open(paths::saveDir());
}

// Under g_mutex: stores `value` under `key` of `map` and has it written.
template <typename Map, typename Value>
void set(Map Store::*map, const std::string& key, const Value& value) {
    ensureOpen();
    Store& prefs = store();
    auto& entries = prefs.*map;
    auto it = entries.find(key);
    if (it != entries.end() && it->second == value) return;
    if (!prefs.writer) {  // nothing is written: the map is the game's alone
        entries[key] = value;
        return;
    }
    auto held = prefs.writer->lock();
    entries[key] = value;
    prefs.writer->changed(held);
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// The atomic write: a temporary file, fsync, rename over the old file, fsync
// of the directory, so a crash at any moment leaves the old or the new file whole.
void persist(const std::string& dir, const std::string& file, const std::string& data) {
    std::string tmp = file + ".tmp";
    // Whatever is left under the temporary name (a file, a FIFO, a link) goes first.
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        log::err("preferences: cannot write ", tmp, ": ", std::strerror(errno));
        return;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || ::rename(tmp.c_str(), file.c_str()) != 0) {
        log::err("preferences: cannot save ", file, ": ", std::strerror(errno));
        ::unlink(tmp.c_str());
        return;
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void setAside(const std::string& why) {
    Store& prefs = store();
    auto stamp = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // Never over an earlier damaged copy: each one may hold progress worth saving by hand.
    std::string aside = prefs.file + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    for (int n = 1; std::filesystem::exists(aside, ec); ++n)
        aside = prefs.file + ".damaged-" + std::to_string(stamp) + "-" + std::to_string(n);
    std::filesystem::rename(prefs.file, aside, ec);
    if (ec) {
        log::err("preferences file ", prefs.file, " is damaged (", why, ") and could not be moved aside (", ec.message(),
                 "); starting from defaults");
        return;
    }
    log::err("preferences file ", prefs.file, " is damaged (", why, "); moved to ", aside, ", starting from defaults");
}

// A file that cannot be read is not damaged: it stays where it is, and is
// not overwritten, so that nothing in it is lost.
void leaveAlone(const std::string& why) {
    store().writable = false;
    log::err("preferences file ", store().file, " cannot be read (", why,
             "); it is left as it is, and progress of this run will not be kept");
}

bool fitsInt(const Json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::uint64_t(INT_MAX);
    std::int64_t n = v.get<std::int64_t>();
    return n >= INT_MIN && n <= INT_MAX;
}

// The whole file, or false (after leaveAlone) when it cannot be read. Only a
// regular file is opened, without blocking: a FIFO or a device under the
// file's name must not hang the start.
bool readFile(std::string& out) {
    int fd = ::open(store().file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        leaveAlone(std::strerror(errno));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        leaveAlone("not a regular file");
        return false;
    }
    char buf[16384];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int e = errno;
            ::close(fd);
            leaveAlone(std::strerror(e));
            return false;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return true;
}

void load() {
    Store& prefs = store();
    prefs.ints.clear();
    prefs.strings.clear();
    struct stat st {};
    if (::lstat(prefs.file.c_str(), &st) != 0 && errno == ENOENT) return;
    std::string text;
    if (!readFile(text)) return;
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return setAside("not valid JSON");
    if (!doc.is_object()) return setAside("not an object");
    std::map<std::string, int> ints;
    std::map<std::string, std::string> strings;
    for (auto& [k, v] : doc.items()) {
        if (k == "ints" && v.is_object()) {
            for (auto& [ik, iv] : v.items()) {
                if (!iv.is_number_integer()) return setAside("key " + ik + " is not an integer");
                if (!fitsInt(iv)) return setAside("key " + ik + " holds " + iv.dump() + ", beyond a 32-bit integer");
                ints[ik] = iv.get<int>();
            }
        } else if (k == "strings" && v.is_object()) {
            for (auto& [sk, sv] : v.items()) {
                if (!sv.is_string()) return setAside("key " + sk + " is not a string");
                strings[sk] = sv.get<std::string>();
            }
        } else {
            return setAside("unexpected entry " + k);
        }
    }
    prefs.ints = std::move(ints);
    prefs.strings = std::move(strings);
}

}  // namespace

void Prefs::open(const std::string& dir) {
    std::lock_guard lock(g_mutex);
    closeStore();
    Store& prefs = store();
    prefs.dir = dir;
    std::error_code made, ec;
    std::filesystem::create_directories(dir, made);
    prefs.file = (std::filesystem::path(dir) / "prefs.json").string();
    prefs.opened = true;
    if (!std::filesystem::is_directory(dir, ec)) {
        prefs.writable = false;
        log::err("save directory ", dir, " cannot be made (", made ? made.message() : "not a directory",
                 "); progress of this run will not be kept");
        return;
    }
    load();
    if (!prefs.writable) return;
    prefs.writer = std::make_unique<PrefsWriter>(
        [&prefs] { return prefs.serialised(); },
        [dir = prefs.dir, file = prefs.file](const std::string& data) { persist(dir, file, data); });
}

void Prefs::close() {
    std::lock_guard lock(g_mutex);
    closeStore();
}

const std::string& Prefs::filePath() { return store().file; }

bool Prefs::HasKey(const std::string& key) {
    std::lock_guard lock(g_mutex);
    ensureOpen();
    return store().ints.count(key) || store().strings.count(key);
}

int Prefs::GetInt(const std::string& key, int def) {
    std::lock_guard lock(g_mutex);
    ensureOpen();
    auto it = store().ints.find(key);
    return it == store().ints.end() ? def : it->second;
}

void Prefs::SetInt(const std::string& key, int value) {
    std::lock_guard lock(g_mutex);
    set(&Store::ints, key, value);
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
    std::lock_guard lock(g_mutex);
    ensureOpen();
    auto it = store().strings.find(key);
    return it == store().strings.end() ? def : it->second;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    std::lock_guard lock(g_mutex);
    set(&Store::strings, key, value);
}

void Prefs::Save() {
    std::lock_guard lock(g_mutex);
    if (store().writer) store().writer->flush();
}

}  // namespace fr
