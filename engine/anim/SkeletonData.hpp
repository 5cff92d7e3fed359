#pragma once
// A skeleton file (*.skel.json): bones (name, parent, setup pose, length),
// parts (an image per bone slot with size, offset and draw order) and named
// animations of keyframes per bone: rotate (degrees added to the setup
// rotation), translate (added to the setup position), scale (multiplying
// the setup scale) and alpha (of the bone's parts). Keys interpolate
// linearly unless a key's "curve" is "stepped" (hold) or "ease" (smooth).
//
//   {"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "position": [30, 40], "length": 50}],
//    "parts": [{"bone": "arm", "image": "art/arm.svg", "size": [20, 60], "offset": [0, 25], "order": 1}],
//    "animations": {"wave": {"bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": 60}]}}}}}
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/data/Json.hpp"

namespace fr {

struct BoneData {
    std::string name;
    int parent = -1;  // index of a bone before this one
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    float length = 0;
};

struct PartData {
    std::string name;
    int bone = 0;
    std::string image;  // under the data directory
    Vec2 size{100, 100};
    Vec2 offset;
    float rotation = 0;
    Color color{1, 1, 1, 1};
    int order = 0;
};

enum class Curve { Linear, Stepped, Ease };

struct Keyframe {
    float time = 0;
    float v[2] = {0, 0};
    Curve curve = Curve::Linear;  // towards the next key
};

struct Timeline {
    enum Kind { Rotate, Translate, Scale, Alpha };
    int bone = 0;
    Kind kind = Rotate;
    std::vector<Keyframe> keys;  // by time
    // Value at time t (clamped to the first and last key).
    void sample(float t, float out[2]) const;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
};

struct SkeletonData {
    std::string file;
    std::vector<BoneData> bones;  // parents first
    std::vector<PartData> parts;  // in draw order
    std::map<std::string, AnimationData> animations;

    int findBone(const std::string& name) const;
    const AnimationData* findAnimation(const std::string& name) const;
    bool HasAnimation(const std::string& name) const { return findAnimation(name) != nullptr; }

    // Reads a description; on failure returns nullptr with a reason.
    static std::shared_ptr<SkeletonData> Parse(const Json& doc, const std::string& file, std::string& error);
    // Loads (and caches) a file under the data directory; a missing or bad
    // file logs one error line and gives nullptr.
    static std::shared_ptr<const SkeletonData> Load(const std::string& file);
};

}  // namespace fr
