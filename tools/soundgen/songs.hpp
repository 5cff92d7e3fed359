// The game's music loops: chord charts, melodies and their arrangements.
#pragma once

#include <string>
#include <vector>

#include "dsp.hpp"

namespace soundgen {

// Names of the loops, e.g. "music_main_1"; each becomes <name>.ogg.
std::vector<std::string> musicNames();
// Renders one loop whose end joins its start without a seam, normalised
// to -3 dBFS peak.
Stereo renderMusic(const std::string& name);

}  // namespace soundgen
