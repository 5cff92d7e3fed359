#pragma once
// Where the game keeps its files: the save directory (preferences, caches,
// snapshots) and its cache folder.
#include <string>

namespace fr::paths {

void setSaveDir(const std::string& dir);
// The chosen save directory, created on first use.
const std::string& saveDir();
// saveDir()/cache, created on first use.
std::string cacheDir();
// The user's default: $XDG_DATA_HOME/fennrig or ~/.local/share/fennrig.
std::string defaultSaveDir();

}  // namespace fr::paths
