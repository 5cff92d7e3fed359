#pragma once
// The moves and clips moved to game/levels/common/; this header stays for
// the scripts that still include it from here (tap, wire and zoom levels).
#include "game/levels/common/Clips.hpp"
#include "game/levels/common/Moves.hpp"
