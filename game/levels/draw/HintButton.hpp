#pragma once
// The hint button moved to game/levels/common/; this header stays for the
// scripts that still include it from here (zoom and wire levels).
#include "game/levels/common/HintButton.hpp"
