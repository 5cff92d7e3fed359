#pragma once
// The world point under the primary pointer, through the main camera.
#include "engine/core/Math.hpp"

namespace game {

fr::Vec3 pointerWorld();

}  // namespace game
