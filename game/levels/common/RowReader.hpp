#pragma once
// Reads one row of a family's table written in a level file as a JSON
// object. Each key the row knows goes through its own field codec with the
// key in the error line ("Level_9.items[1].to: unknown path ..."); a key the
// row does not know fails the load like an unknown field.
#include <initializer_list>
#include <set>
#include <string>
#include <utility>

#include "engine/data/FieldCodec.hpp"

namespace game {

class RowReader {
public:
    RowReader(const fr::Json& j, fr::LoadContext& c) : j_(j), c_(c), base_(c.field) {
        if (!j.is_object()) {
            c.fail("expected an object");
            ok_ = false;
        }
    }

    // True when the row has `key` (which becomes a known key either way).
    bool has(const char* key) {
        known_.insert(key);
        return ok_ && j_.contains(key);
    }
    // Reads `key` into `out` when the row has it.
    template <typename V>
    RowReader& read(const char* key, V& out) {
        return with(key, [&out](const fr::Json& v, fr::LoadContext& c) { return fr::FieldCodec<V>::read(v, c, out); });
    }
    // Reads `key` with `read(value, context) -> bool` when the row has it.
    template <typename F>
    RowReader& with(const char* key, F read) {
        if (!has(key)) return *this;
        c_.field = base_ + "." + key;
        ok_ = read(j_[key], c_);
        if (ok_) c_.field = base_;
        return *this;
    }
    // True when every key was known and read well.
    bool finish() {
        if (!ok_) return false;
        for (auto& [k, v] : j_.items()) {
            if (known_.count(k)) continue;
            c_.field = base_ + "." + k;
            c_.fail("unknown field");
            return false;
        }
        return true;
    }

private:
    const fr::Json& j_;
    fr::LoadContext& c_;
    std::string base_;
    std::set<std::string> known_;
    bool ok_ = true;
};

// A value written as one name of a fixed list ("x", "y", "xy").
template <typename E>
bool readName(const fr::Json& j, fr::LoadContext& c, E& out, std::initializer_list<std::pair<const char*, E>> names) {
    std::string list;
    for (auto& [name, value] : names) {
        if (j.is_string() && j.get<std::string>() == name) {
            out = value;
            return true;
        }
        list += (list.empty() ? "\"" : ", \"") + std::string(name) + "\"";
    }
    c.fail("expected one of " + list);
    return false;
}

}  // namespace game
