#pragma once
// The preference store: integer and string keys in one file of the save
// directory. Every write replaces the file atomically (temporary file, fsync,
// rename), so a crash at any moment leaves the old or the new file whole.
// A damaged file is moved aside, logged, and the defaults apply. A file
// that cannot be read (permissions, not a regular file) or a save directory
// that cannot be made is logged, left as it is, and the run plays on
// without saving.
#include <map>
#include <string>

namespace fr {

class Prefs {
public:
    // Opens (or re-opens) the store in `dir`; reads the file if there is one.
    static void open(const std::string& dir);
    static void close();
    static const std::string& filePath();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);
    // Writes are already durable; kept for callers that ask to save at once.
    static void Save();
    // The game never deletes a key; the store offers no way to.
};

}  // namespace fr
