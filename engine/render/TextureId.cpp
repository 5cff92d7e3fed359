#include "engine/render/TextureId.hpp"

#include <SDL.h>

#include <cstdint>

namespace fr::render {

namespace {
// Render thread only, as every use of a texture.
std::uintptr_t g_next = 0;
}  // namespace

// The number lives in the texture's own user data, which SDL clears for every
// texture it makes: nothing to register, nothing to forget.
std::uint64_t textureId(SDL_Texture* texture) {
    if (!texture) return 0;
    auto id = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
    if (id == 0) {
        id = ++g_next;
        // The id rides in the texture's user-data pointer; it is never dereferenced.
        SDL_SetTextureUserData(texture, reinterpret_cast<void*>(id));  // NOLINT(performance-no-int-to-ptr)
    }
    return id;
}

void textureChanged(SDL_Texture* texture) {
    if (texture) SDL_SetTextureUserData(texture, reinterpret_cast<void*>(++g_next));  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace fr::render
