#pragma once
// The level numbers that have a level file under the data directory.
#include <vector>

namespace game {

std::vector<int> levelNumbersOnDisk();

}  // namespace game
