/*
 * Reads skeleton files from JSON into bones, parts and animations, and samples the keyframes at
 * run time. Load finds or reads a file and passes it to Parse, which stops at the first error it
 * reports and returns no partial skeleton. Posing and drawing index bones without checks, so they
 * depend on what Parse enforces: valid bone numbers, parents before children, and timelines with
 * at least one key in time order.
 */
#include "engine/anim/SkeletonData.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/FieldCodec.hpp"
#include "engine/data/Resources.hpp"

namespace fr {

namespace {

// Writes out only after both numbers are checked, so a failed read leaves the caller's value as it
// was.
bool readVec2(const Json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

// Starts and ends with zero slope, so motion eases in and out: 0.25 gives about 0.156, 0.5 stays
// 0.5.
float smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

// Holds the first value before the first key and the last value after the last one. With no keys,
// out is left untouched, so the caller has to set it beforehand.
void Timeline::sample(float t, float out[2]) const {
    if (keys.empty()) return;
    if (t <= keys.front().time || keys.size() == 1) {
        out[0] = keys.front().v[0];
        out[1] = keys.front().v[1];
        return;
    }
    if (t >= keys.back().time) {
        out[0] = keys.back().v[0];
        out[1] = keys.back().v[1];
        return;
    }
    // Finds the first key later than t. The returns above rule out both ends, so it is a real key
    // and has one before it. Where two keys share a time, the later one becomes the start of the
    // span, which makes a clean jump: with keys at 0, 1, 1 and 2, t = 1 gives the third key's
    // value.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& b = *it;
    const Keyframe& a = *(it - 1);
    float span = b.time - a.time;
    // The share of the span already covered: between keys at 0.2 and 0.6, t = 0.3 gives 0.25.
    float f = span > 0 ? (t - a.time) / span : 1;
    // The earlier key's curve shapes the span, so a curve on the last key has no effect. Stepped
    // holds the earlier value until the next key is reached.
    if (a.curve == Curve::Stepped) f = 0;
    else if (a.curve == Curve::Ease) f = smooth(f);
    out[0] = lerp(a.v[0], b.v[0], f);
    out[1] = lerp(a.v[1], b.v[1], f);
}

// Parse also calls this on the half-built list, where it sees just the bones read so far.
int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return int(i);
    return -1;
}

const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
    auto it = animations.find(name);
    // The pointer leads into this skeleton's map, so it is good only while the skeleton lives and
    // the map entry stays.
    return it == animations.end() ? nullptr : &it->second;
}

// On failure returns null with the reason in error; the caller adds the file name to the message.
// Vectors of the wrong form are errors, while a rotation or length that is not a number counts as
// 0.
std::shared_ptr<SkeletonData> SkeletonData::Parse(const Json& doc, const std::string& file, std::string& error) {
    auto d = std::make_shared<SkeletonData>();
    d->file = file;
    if (!doc.is_object() || !doc.contains("bones") || !doc["bones"].is_array() || doc["bones"].empty()) {
        error = "expected an object with a list of \"bones\"";
        return nullptr;
    }
    for (const auto& b : doc["bones"]) {
        BoneData bone;
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string()) {
            error = "a bone needs a \"name\"";
            return nullptr;
        }
        bone.name = b["name"].get<std::string>();
        // Parents, parts and timelines refer to bones by name, so a second bone with the same name
        // could never be reached.
        if (d->findBone(bone.name) >= 0) {
            error = "bone \"" + bone.name + "\" is defined twice";
            return nullptr;
        }
        if (b.contains("parent")) {
            // The current bone is not in the list yet, so it cannot name itself or a later bone,
            // which also rules out cycles. With hip listed before leg, leg may hang on hip but not
            // the reverse. A parent that is not a string fails the same way.
            bone.parent = b["parent"].is_string() ? d->findBone(b["parent"].get<std::string>()) : -1;
            if (bone.parent < 0) {
                error = "bone \"" + bone.name + "\": the parent must be a bone listed before it";
                return nullptr;
            }
        }
        if (b.contains("position") && !readVec2(b["position"], bone.position)) {
            error = "bone \"" + bone.name + "\": position must be [x, y]";
            return nullptr;
        }
        if (b.contains("scale") && !readVec2(b["scale"], bone.scale)) {
            error = "bone \"" + bone.name + "\": scale must be [x, y]";
            return nullptr;
        }
        if (b.contains("rotation")) bone.rotation = b["rotation"].is_number() ? b["rotation"].get<float>() : 0;
        if (b.contains("length")) bone.length = b["length"].is_number() ? b["length"].get<float>() : 0;
        d->bones.push_back(bone);
    }
    if (doc.contains("parts")) {
        if (!doc["parts"].is_array()) {
            error = "\"parts\" must be a list";
            return nullptr;
        }
        int index = 0;
        for (const auto& p : doc["parts"]) {
            PartData part;
            // The place in the list is the default order, and an integer "order" below replaces
            // it.
            part.order = index++;
            if (!p.is_object() || !p.contains("bone") || !p["bone"].is_string() ||
                (part.bone = d->findBone(p["bone"].get<std::string>())) < 0) {
                // index has already moved on to the next part, hence the minus one.
                error = "part " + std::to_string(index - 1) + ": \"bone\" must name a bone";
                return nullptr;
            }
            part.name = p.value("name", d->bones[size_t(part.bone)].name);
            if (p.contains("image") && p["image"].is_string()) part.image = p["image"].get<std::string>();
            if (p.contains("size") && !readVec2(p["size"], part.size)) {
                error = "part \"" + part.name + "\": bad size";
                return nullptr;
            }
            if (p.contains("offset") && !readVec2(p["offset"], part.offset)) {
                error = "part \"" + part.name + "\": bad offset";
                return nullptr;
            }
            if (p.contains("rotation") && p["rotation"].is_number()) part.rotation = p["rotation"].get<float>();
            if (p.contains("order") && p["order"].is_number_integer()) part.order = p["order"].get<int>();
            if (p.contains("color") && p["color"].is_string() &&
                !Color::parse(p["color"].get<std::string>().c_str(), part.color)) {
                error = "part \"" + part.name + "\": bad color";
                return nullptr;
            }
            d->parts.push_back(part);
        }
        // Parts are drawn in this sequence, so a higher order lands on top. The sort must be
        // stable to keep ties in file order: for A, B, C with A given order 2, B has 1 and C has
        // 2, so the result is B, A, C.
        std::stable_sort(d->parts.begin(), d->parts.end(), [](auto& a, auto& b) { return a.order < b.order; });
    }
    if (doc.contains("animations")) {
        if (!doc["animations"].is_object()) {
            error = "\"animations\" must be an object of named animations";
            return nullptr;
        }
        for (const auto& [name, a] : doc["animations"].items()) {
            AnimationData anim;
            anim.name = name;
            std::string where = "animation \"" + name + "\"";
            if (!a.is_object()) {
                error = where + " must be an object";
                return nullptr;
            }
            // A named object lets the reference below bind to either choice without a copy. An
            // animation without "bones" is accepted and has no timelines.
            const Json empty = Json::object();
            const Json& bones = a.contains("bones") ? a["bones"] : empty;
            if (!bones.is_object()) {
                error = where + ": \"bones\" must be an object";
                return nullptr;
            }
            for (const auto& [boneName, tls] : bones.items()) {
                int bone = d->findBone(boneName);
                if (bone < 0 || !tls.is_object()) {
                    error = where + ": unknown bone \"" + boneName + "\"";
                    return nullptr;
                }
                for (const auto& [kindName, keys] : tls.items()) {
                    Timeline tl;
                    tl.bone = bone;
                    if (kindName == "rotate") tl.kind = Timeline::Rotate;
                    else if (kindName == "translate") tl.kind = Timeline::Translate;
                    else if (kindName == "scale") tl.kind = Timeline::Scale;
                    else if (kindName == "alpha") tl.kind = Timeline::Alpha;
                    else {
                        error = where + ": unknown timeline \"" + kindName + "\"";
                        return nullptr;
                    }
                    // Translate and scale keys carry x and y; rotate and alpha keys carry one
                    // number.
                    bool pair = tl.kind == Timeline::Translate || tl.kind == Timeline::Scale;
                    if (!keys.is_array() || keys.empty()) {
                        error = where + ": timeline \"" + kindName + "\" needs keys";
                        return nullptr;
                    }
                    for (const auto& k : keys) {
                        Keyframe key;
                        bool ok = k.is_object() && k.contains("time") && k["time"].is_number() && k.contains("value");
                        if (ok) {
                            key.time = k["time"].get<float>();
                            if (pair) {
                                Vec2 v;
                                // A single number stands for both axes: 1.2 becomes 1.2, 1.2.
                                if (k["value"].is_number()) v = {k["value"].get<float>(), k["value"].get<float>()};
                                else ok = readVec2(k["value"], v);
                                key.v[0] = v.x;
                                key.v[1] = v.y;
                            } else {
                                ok = k["value"].is_number();
                                if (ok) key.v[0] = k["value"].get<float>();
                            }
                        }
                        if (ok && k.contains("curve")) {
                            std::string c = k["curve"].is_string() ? k["curve"].get<std::string>() : "";
                            if (c == "linear") key.curve = Curve::Linear;
                            else if (c == "stepped") key.curve = Curve::Stepped;
                            else if (c == "ease") key.curve = Curve::Ease;
                            else ok = false;
                        }
                        // sample searches by time, so keys must not go backwards. Equal times are
                        // allowed and give a jump: 0, 0.5, 0.5, 1 passes, but 0, 0.5, 0.4 is
                        // rejected.
                        if (!ok || key.time < 0 || (!tl.keys.empty() && key.time < tl.keys.back().time)) {
                            error = where + ": bad key in \"" + boneName + "." + kindName + "\"";
                            return nullptr;
                        }
                        tl.keys.push_back(key);
                        // The length defaults to the latest key among all the animation's
                        // timelines.
                        anim.duration = std::max(anim.duration, key.time);
                    }
                    anim.timelines.push_back(std::move(tl));
                }
            }
            // An explicit duration wins over the keys. With a last key at 1.0, a duration of 1.5
            // holds the last values for half a second before looping, and 0.8 never reaches that
            // key. A negative one becomes 0, which AnimationState treats as having no loop length.
            if (a.contains("duration") && a["duration"].is_number()) anim.duration = std::max(0.0f, a["duration"].get<float>());
            d->animations[name] = std::move(anim);
        }
    }
    return d;
}

namespace {
// Skeletons read, and files that failed (reported once).
struct Skeletons {
    std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
    std::set<std::string> failed;
};
}  // namespace

// Callers asking for the same path share one read-only skeleton, so per-object state has to live
// elsewhere, as it does in AnimationState.
std::shared_ptr<const SkeletonData> SkeletonData::Load(const std::string& file) {
    auto& cache = Engine::state<Skeletons>().cache;
    auto& failed = Engine::state<Skeletons>().failed;
    // The cache also keeps the skeleton alive after its last user is gone. A file edited on disk
    // is not read again while its entry stays.
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    // Failures are remembered so that repeated requests neither read the file nor log again.
    if (failed.count(file)) return nullptr;
    // Every failure below goes through here, so it is recorded and logged before null is returned.
    auto fail = [&](const std::string& why) -> std::shared_ptr<const SkeletonData> {
        failed.insert(file);
        log::err("skeleton ", file, ": ", why);
        return nullptr;
    };
    if (!assetExists(file)) return fail("file not found");
    std::ifstream in(Resources::fullPath(file), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    // The last argument turns exceptions off: bad text gives a discarded value, checked next.
    Json doc = Json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded()) return fail("not valid JSON");
    std::string error;
    auto d = Parse(doc, file, error);
    if (!d) return fail(error);
    // Stored only after a full parse, so the cache never holds a null or partial skeleton.
    cache[file] = d;
    return d;
}

}  // namespace fr
