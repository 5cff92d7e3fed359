#pragma once
// A number for the pixels a texture holds: the same while they stay, new for
// a new texture (even one SDL makes at a freed one's address) and after
// textureChanged(). Frames compare what they draw by these numbers.
#include <cstdint>

struct SDL_Texture;

namespace fr::render {

std::uint64_t textureId(SDL_Texture* texture);  // 0 for none
// The texture's pixels were written in place (a video frame, a camera target).
void textureChanged(SDL_Texture* texture);

}  // namespace fr::render
