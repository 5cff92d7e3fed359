#pragma once
// The snapshot's way to the platform share sheet (engine/platform/ShareSheet).
#include "engine/platform/ShareSheet.hpp"

namespace game {

using ShareRequest = fr::share::Request;
inline bool OpenShareSheet(const ShareRequest& request) { return fr::share::open(request); }

}  // namespace game
