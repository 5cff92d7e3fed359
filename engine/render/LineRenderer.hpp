#pragma once
// A polyline drawn as a strip of triangles: width going from startWidth to
// endWidth along its length, colour from the material times a start-to-end
// gradient, optional round joints (numCornerVertices) and round caps
// (numCapVertices). Points are in world space, or in the object's space when
// useWorldSpace is off. The pen strokes are lines of hundreds of points:
// the mesh is rebuilt only when the points or widths change.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/DrawContext.hpp"
#include "engine/render/Material.hpp"

namespace fr {

class LineRenderer : public Component, public Drawable {
public:
    std::vector<Vec3> positions;
    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    Material material;
    int numCornerVertices = 0;
    int numCapVertices = 0;

    int positionCount() const { return int(positions.size()); }
    void setPositionCount(int n);
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vec3>& points);
    void setWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void setMaterial(const Material& m) { material = m; }

    // The triangles in line space (world or local): positions, texture
    // coordinates (u along the length, v across), the 0..1 distance along
    // the line of each vertex (for the colour gradient), and indices.
    struct Mesh {
        std::vector<Vec2> points;
        std::vector<Vec2> uv;
        std::vector<float> along;
        std::vector<int> indices;
    };
    const Mesh& BuildMesh() const;

    void draw(DrawContext& ctx, const Affine& world) override;

private:
    mutable Mesh mesh_;
    mutable bool dirty_ = true;
    mutable std::vector<Vec3> builtFrom_;
    mutable float builtWidths_[2] = {-1, -1};
    mutable int builtVerts_[2] = {-1, -1};
};

}  // namespace fr
