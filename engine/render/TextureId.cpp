#include "engine/render/TextureId.hpp"

#include <SDL.h>

#include <cstdint>

#include "engine/core/Engine.hpp"

namespace fr::render {

namespace {
// Render thread only, as every use of a texture. Textures of the renderer
// outlive a test's reset, so their numbers are never given out again.
struct Numbers {
    static constexpr bool kKeptOnReset = true;
    std::uintptr_t last = 0;
};
std::uintptr_t next() { return ++Engine::state<Numbers>().last; }
}  // namespace

// The number lives in the texture's own user data, which SDL clears for every
// texture it makes: nothing to register, nothing to forget.
std::uint64_t textureId(SDL_Texture* texture) {
    if (!texture) return 0;
    auto id = reinterpret_cast<std::uintptr_t>(SDL_GetTextureUserData(texture));
    if (id == 0) {
        id = next();
        // The id rides in the texture's user-data pointer; it is never dereferenced.
        SDL_SetTextureUserData(texture, reinterpret_cast<void*>(id));  // NOLINT(performance-no-int-to-ptr)
    }
    return id;
}

void textureChanged(SDL_Texture* texture) {
    if (texture) SDL_SetTextureUserData(texture, reinterpret_cast<void*>(next()));  // NOLINT(performance-no-int-to-ptr)
}

}  // namespace fr::render
