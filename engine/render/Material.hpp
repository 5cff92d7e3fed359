#pragma once
// What a line (or other mesh) is filled with: a colour, optionally a texture
// (an image file under the data directory) tinted by that colour. In data
// files: "#rrggbb", [r, g, b, a] or {"color": ..., "texture": "path.svg"}.
#include "engine/data/FieldCodec.hpp"

namespace fr {

struct Material {
    Color color{1, 1, 1, 1};
    AssetPath texture;
    bool operator==(const Material&) const = default;
};

template <>
struct FieldCodec<Material> {
    static bool read(const Json& j, LoadContext& c, Material& out) {
        if (j.is_object()) {
            Material m;
            for (auto& [k, v] : j.items()) {
                if (k == "color") {
                    if (!FieldCodec<Color>::read(v, c, m.color)) return false;
                } else if (k == "texture") {
                    if (!FieldCodec<AssetPath>::read(v, c, m.texture)) return false;
                } else {
                    c.fail("unknown material key \"" + k + "\"");
                    return false;
                }
            }
            out = m;
            return true;
        }
        Material m;
        if (!FieldCodec<Color>::read(j, c, m.color)) return false;
        out = m;
        return true;
    }
};

}  // namespace fr
