#pragma once
// Deployment settings: store and maker pages, the push topic, the remote
// configuration address and the ad identifiers. They live in
// config/deploy.json under the data directory so that a build for another
// store or maker changes a file, not the code.
#include <string>

namespace fr::deploy {

// A string setting by dotted path ("ads.bannerUnit"); `def` when the file or
// the key is missing or not a string (a missing file is logged once).
std::string get(const std::string& path, const std::string& def = "");
// Forgets the parsed file (tests that switch data directories).
void reload();

}  // namespace fr::deploy
