/*
 * Registers the picture's size fields so that data can set them.
 */
#include "engine/video/RenderTexture.hpp"

#include "engine/data/Registry.hpp"

namespace fr {

FR_REGISTER(RenderTexture) { t.field("width", &RenderTexture::width).field("height", &RenderTexture::height); }

}  // namespace fr
