#pragma once
// A frame's drawing as a list of operations: recorded while the cameras walk
// the scene, compared with the last frame's (Damage), then run, whole or only
// over the parts of the screen that changed. Each operation carries what
// decides its pixels (texture, colour, geometry, clip) and the pixels it may
// change.
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Transform.hpp"

namespace fr::render {

struct DrawOp {
    enum class Kind : std::uint8_t { Clear, Quad, Geometry };
    Kind kind = Kind::Quad;
    SDL_Texture* texture = nullptr;  // null: a plain colour
    SDL_Color color{};               // Clear: the colour; Quad: tint and alpha
    Affine map;                      // Quad: local -> target pixels
    Rect rect;                       // Quad: the local rectangle
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool clipped = false;
    SDL_Rect clip{};                                                       // target pixels, when clipped
    int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // Geometry
    SDL_Rect bounds{};                                                     // every pixel it may change
    std::uint64_t hash = 0;
};

class DrawList {
public:
    // Starts an empty list for a target of this size, drawn by `r` (which
    // tells what decides the pixels of an operation).
    void begin(int width, int height, SDL_Renderer* r = nullptr);
    int width() const { return width_; }
    int height() const { return height_; }

    void addClear(SDL_Color c);
    // `quad` has its texture, colour, map, rect, uv and clip set.
    void addQuad(DrawOp quad);
    void addGeometry(SDL_Texture* texture, const SDL_Vertex* v, int vertices, const int* indices, int count, bool clipped,
                     const SDL_Rect& clip);

    const std::vector<DrawOp>& ops() const { return ops_; }
    bool empty() const { return ops_.empty(); }

    // Runs every operation, or only over `damage`: the pixels there come out
    // as a whole run sets them, the others are left alone.
    void run(SDL_Renderer* r, const SDL_Rect* damage = nullptr) const;
    // Runs operations [first, end) only, onto pixels that already hold what
    // the operations before `first` drew there.
    void runRange(SDL_Renderer* r, const SDL_Rect* damage, size_t first, size_t end) const;
    // The last operation that leaves nothing drawn before it showing in
    // `area` (0 when none does).
    size_t firstShown(SDL_Renderer* r, const SDL_Rect& area) const;

private:
    bool finish(DrawOp& op, float x0, float y0, float x1, float y1);
    void runOp(SDL_Renderer* r, const DrawOp& op, const SDL_Rect* damage) const;

    int width_ = 0, height_ = 0;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<DrawOp> ops_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace fr::render
