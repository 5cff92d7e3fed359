#pragma once
// The preference store: integer and string keys in one file of the save
// directory. Reads and changes are served from memory at once; a thread of
// the store's own gathers the changes of a moment and replaces the file
// atomically (temporary file, fsync, rename), so a crash at any moment leaves
// the old or the new file whole and loses at most the changes of the last
// moment. Closing, pausing, a reset and the end of the program wait for them.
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
    // Writes what is pending, then closes.
    static void close();
    static const std::string& filePath();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int def = 0);
    static void SetInt(const std::string& key, int value);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetString(const std::string& key, const std::string& value);
    // Returns once every change made so far is on disk (or its write failed).
    static void Save();
    // The game never deletes a key; the store offers no way to.
};

}  // namespace fr
