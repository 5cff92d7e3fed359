#pragma once
// What a drawable sees while a camera draws: the SDL renderer, the map from
// world units to target pixels, and the tint and clip inherited from the
// objects above it (canvas groups, buttons, masks).
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Rect;

namespace fr {

class Camera;
namespace render {
class DrawList;
}

struct DrawContext {
    SDL_Renderer* sdl = nullptr;
    Camera* camera = nullptr;
    Affine worldToPixel;  // world units -> target pixels, y down
    int targetWidth = 0, targetHeight = 0;
    // Where drawing goes: recorded into this list (a frame of the screen),
    // or, when null, drawn at once.
    render::DrawList* list = nullptr;
    // A walk that only notes what the frame will need (prefetch), drawing nothing.
    bool prefetchOnly = false;
    // The prefetch walk is inside a hidden subtree whose pictures are made
    // ahead (Prewarm): they are not needed this frame and hide nothing.
    bool warming = false;

    // Occlusion. Each drawable of a frame gets a number, the same in the
    // prefetch walk and the draw walk. A drawable that the prefetch walk
    // finds painting the whole target with opaque pixels hides everything
    // numbered before it, and the draw walk skips those.
    int sequence = 0;
    int occluder = -1;  // the last drawable found covering the target
    int drawFrom = 0;   // drawables numbered below this are hidden
    bool findOccluders = false;
    // From a drawable's prefetch: it paints this pixel rectangle with opaque
    // pixels (its own colour fully opaque).
    void notePaintsOpaque(float x0, float y0, float x1, float y1);

    // Multiplied into every colour drawn below the current object.
    Color tint{1, 1, 1, 1};
    void pushTint(Color c);
    void popTint();

    // Axis-aligned clip in target pixels; nested clips intersect.
    void pushClip(float x0, float y0, float x1, float y1);
    void popClip();
    bool clipped() const { return !clips_.empty(); }
    // The current clip in whole target pixels (empty when nothing shows); false when none.
    bool clipRect(SDL_Rect& out) const;

    Color apply(Color c) const { return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a}; }

private:
    struct Clip {
        float x0, y0, x1, y1;
    };
    std::vector<Color> tints_;
    std::vector<Clip> clips_;
};

// A component that draws. `world` is the object's local-to-world map.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void draw(DrawContext& ctx, const Affine& world) = 0;
    // Notes the textures the next draw needs (render::requestTexture).
    virtual void prefetch(DrawContext& ctx, const Affine& world) {}
};

// A component that changes how its object's subtree is drawn (tint, clip).
class SubtreeEffect {
public:
    virtual ~SubtreeEffect() = default;
    virtual void enterSubtree(DrawContext& ctx, const Affine& world) = 0;
    virtual void exitSubtree(DrawContext& ctx) = 0;
};

namespace render {

// Draws `tex` (or a plain colour when null) over the local rectangle `r`
// mapped by `m` (local -> pixels), with uv corners u0,v0 (top-left) to u1,v1.
void drawQuad(DrawContext& ctx, SDL_Texture* tex, const Affine& m, Rect r, Color c, float u0 = 0, float v0 = 0, float u1 = 1,
              float v1 = 1);

// Draws triangles with positions in target pixels (lines, particles).
void drawGeometry(DrawContext& ctx, SDL_Texture* tex, const SDL_Vertex* vertices, int count, const int* indices, int indexCount);

// Length in pixels of one local unit along x and y under `m`.
Vec2 pixelScale(const Affine& m);

}  // namespace render
}  // namespace fr
