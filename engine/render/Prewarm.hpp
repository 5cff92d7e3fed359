#pragma once
// Marks an object that is hidden most of the time but must show without a
// hitch (a popup): while it is inactive, the pictures of its subtree are
// made ahead on worker threads and kept, at the sizes they will be drawn.
#include "engine/core/Component.hpp"

namespace fr {

class Prewarm : public Component {};

}  // namespace fr
