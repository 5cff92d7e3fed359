#pragma once
// How a data-file value becomes a component field. Services add codecs for
// their own field types by specialising FieldCodec<T>.
#include <climits>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/data/LoadContext.hpp"

namespace fr {

// A file under the data directory, checked to exist when loaded.
struct AssetPath {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const AssetPath&) const = default;
};

template <typename T, typename = void>
struct FieldCodec;  // read(const Json&, LoadContext&, T&) -> bool

// Every decimal number of a data file lies within this bound (canvas units,
// degrees, scales, seconds): far beyond any level, and far inside what the
// float maths of physics and drawing can carry.
inline constexpr double kMaxDataNumber = 1e6;

// A number of a data file into `out`; false (after one error line) when it
// is not a number (`expected` says what was) or not finite and within
// ±kMaxDataNumber.
template <typename F>
bool readNumber(const Json& j, LoadContext& c, F& out, const char* expected) {
    if (!j.is_number()) {
        c.fail(expected);
        return false;
    }
    double v = j.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > kMaxDataNumber) {
        c.fail("the number " + j.dump() + " is outside -1e6 to 1e6");
        return false;
    }
    out = F(v);
    return true;
}

template <>
struct FieldCodec<bool> {
    static bool read(const Json& j, LoadContext& c, bool& out) {
        if (j.is_boolean()) {
            out = j.get<bool>();
            return true;
        }
        if (j.is_number_integer()) {
            out = j.get<int>() != 0;
            return true;
        }
        c.fail("expected a boolean");
        return false;
    }
};
template <>
struct FieldCodec<int> {
    static bool read(const Json& j, LoadContext& c, int& out) {
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(INT_MAX)) {
            c.fail("integer out of range");
            return false;
        }
        if (j.is_number_integer() && !j.is_number_unsigned()) {
            std::int64_t v = j.get<std::int64_t>();
            if (v < INT_MIN || v > INT_MAX) {
                c.fail("integer out of range");
                return false;
            }
        }
        if (j.is_number_integer()) {
            out = j.get<int>();
            return true;
        }
        c.fail("expected an integer");
        return false;
    }
};
template <>
struct FieldCodec<float> {
    static bool read(const Json& j, LoadContext& c, float& out) { return readNumber(j, c, out, "expected a number"); }
};
template <>
struct FieldCodec<double> {
    static bool read(const Json& j, LoadContext& c, double& out) { return readNumber(j, c, out, "expected a number"); }
};
template <>
struct FieldCodec<std::string> {
    static bool read(const Json& j, LoadContext& c, std::string& out) {
        if (j.is_string()) {
            out = j.get<std::string>();
            return true;
        }
        c.fail("expected a string");
        return false;
    }
};
template <>
struct FieldCodec<Vec2> {
    static bool read(const Json& j, LoadContext& c, Vec2& out) {
        const char* expected = "expected [x, y]";
        if (!j.is_array() || j.size() != 2) {
            c.fail(expected);
            return false;
        }
        Vec2 v;
        if (!readNumber(j[0], c, v.x, expected) || !readNumber(j[1], c, v.y, expected)) return false;
        out = v;
        return true;
    }
};
template <>
struct FieldCodec<Vec3> {
    static bool read(const Json& j, LoadContext& c, Vec3& out) {
        const char* expected = "expected [x, y] or [x, y, z]";
        if (!j.is_array() || (j.size() != 2 && j.size() != 3)) {
            c.fail(expected);
            return false;
        }
        Vec3 v{0, 0, 0};
        if (!readNumber(j[0], c, v.x, expected) || !readNumber(j[1], c, v.y, expected)) return false;
        if (j.size() == 3 && !readNumber(j[2], c, v.z, expected)) return false;
        out = v;
        return true;
    }
};
template <>
struct FieldCodec<Color> {
    static bool read(const Json& j, LoadContext& c, Color& out) {
        if (j.is_string() && Color::parse(j.get<std::string>().c_str(), out)) return true;
        if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            float v[4] = {1, 1, 1, 1};
            for (size_t i = 0; i < j.size(); ++i)
                if (!readNumber(j[i], c, v[i], "expected a colour")) return false;
            out = {v[0], v[1], v[2], v[3]};
            return true;
        }
        c.fail("expected a colour \"#rrggbb[aa]\" or [r, g, b, a]");
        return false;
    }
};

// Checks that an asset exists under the data directory.
bool assetExists(const std::string& relative);

template <>
struct FieldCodec<AssetPath> {
    static bool read(const Json& j, LoadContext& c, AssetPath& out) {
        if (!j.is_string()) {
            c.fail("expected an asset path");
            return false;
        }
        std::string p = j.get<std::string>();
        if (!p.empty() && !assetExists(p)) {
            c.fail("unknown asset \"" + p + "\"");
            return false;
        }
        out.path = p;
        return true;
    }
};

// References to objects and components: a path, resolved once the tree exists.
// `bind(g, out, ctx, path)` sets the field from the object found there (null
// when there is none, which is reported here).
template <typename T, typename Bind>
bool readReference(const Json& j, LoadContext& c, T*& out, Bind bind) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) {
        c.fail("expected an object path");
        return false;
    }
    std::string path = j.get<std::string>();
    std::string obj = c.objectPath, field = c.field;
    c.resolveLater(path, [&out, path, obj, field, bind](LoadContext& ctx) {
        ctx.objectPath = obj;
        ctx.field = field;
        GameObject* g = ctx.resolve(path);
        if (!g) ctx.fail("unknown path \"" + path + "\"");
        bind(g, out, ctx, path);
    });
    return true;
}

template <>
struct FieldCodec<GameObject*> {
    static bool read(const Json& j, LoadContext& c, GameObject*& out) {
        return readReference(j, c, out, [](GameObject* g, GameObject*& o, LoadContext&, const std::string&) { o = g; });
    }
};
template <>
struct FieldCodec<Transform*> {
    static bool read(const Json& j, LoadContext& c, Transform*& out) {
        return readReference(
            j, c, out, [](GameObject* g, Transform*& o, LoadContext&, const std::string&) { o = g ? &g->transform() : nullptr; });
    }
};
template <typename T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static bool read(const Json& j, LoadContext& c, T*& out) {
        // A component field keeps what it held when its object is not there.
        return readReference(j, c, out, [](GameObject* g, T*& o, LoadContext& ctx, const std::string& path) {
            if (!g) return;
            o = g->GetComponent<T>();
            if (!o) ctx.fail("\"" + path + "\" has no component of the field's type");
        });
    }
};
template <typename T>
struct FieldCodec<std::vector<T>> {
    static bool read(const Json& j, LoadContext& c, std::vector<T>& out) {
        if (!j.is_array()) {
            c.fail("expected a list");
            return false;
        }
        out.clear();
        out.resize(j.size());  // elements stay put: reference fixups point into them
        std::string field = c.field;
        for (size_t i = 0; i < j.size(); ++i) {
            c.field = field + "[" + std::to_string(i) + "]";
            if (!FieldCodec<T>::read(j[i], c, out[i])) return false;
        }
        c.field = field;
        return true;
    }
};

}  // namespace fr

namespace fr {
// Enumerations are written as their integer values.
template <typename T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool read(const Json& j, LoadContext& c, T& out) {
        if (j.is_number_integer()) {
            out = static_cast<T>(j.get<int>());
            return true;
        }
        c.fail("expected an integer");
        return false;
    }
};
}  // namespace fr
