#pragma once
// The picture a video player renders into, as a resource: its size in
// pixels. The player fits each frame inside it.
#include "engine/core/Component.hpp"

namespace fr {

class RenderTexture : public Component {
public:
    int width = 320;
    int height = 568;
};

}  // namespace fr
