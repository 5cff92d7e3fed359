#pragma once
// A picture on a rectangle: an SVG or PNG file under the data directory
// (SVG rasterised at the size drawn), a plain colour rectangle when there is
// no sprite, or an outside texture (a video frame). Tinted by `color`.
#include "engine/data/FieldCodec.hpp"
#include "engine/ui/Graphic.hpp"

struct SDL_Texture;

namespace fr {

class Image : public Graphic {
public:
    AssetPath sprite;
    bool preserveAspect = false;

    void setSprite(const std::string& path) { sprite.path = path; }
    // Shows a texture owned by someone else (nullptr: back to the sprite).
    void setTexture(SDL_Texture* texture, int width, int height);
    SDL_Texture* externalTexture() const { return external_; }
    // Sizes the rectangle to the sprite's own size (SVG document size, PNG pixels).
    void SetNativeSize();

    void draw(DrawContext& ctx, const Affine& world) override;
    void prefetch(DrawContext& ctx, const Affine& world) override;

private:
    SDL_Texture* external_ = nullptr;
    int extW_ = 0, extH_ = 0;
};

}  // namespace fr
