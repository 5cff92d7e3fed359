#pragma once
// The component registry: type name -> factory, bindable fields and handler
// names, so that a data file can only name what exists.
//
//   FR_REGISTER(Level_3) {
//       t.base<Level>();
//       t.field("isPlay", &Level_3::isPlay);
//       t.required("Pos", &Level_3::Pos);      // a file that leaves it out fails to load
//       t.handler("TapItem1", &Level_3::TapItem1);
//       t.check([](const Level_3& l) -> std::optional<fr::Problem> { ... });
//       t.audit(...);  // the same, run only by the validator (tools/levelcheck)
//   }
//
// A variant is a further type name for an existing type whose new instances
// are configured by a function: rows of a table become types of their own.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/data/FieldCodec.hpp"

namespace fr {

// What a check found wrong with a loaded component: the field and why.
struct Problem {
    std::string field;
    std::string message;
};

// Whether a required field was given a value by its file.
template <typename V>
bool isSet(V* const& p) {
    return p != nullptr;
}
inline bool isSet(const std::string& s) { return !s.empty(); }
inline bool isSet(const AssetPath& a) { return !a.empty(); }
template <typename V>
bool isSet(const std::vector<V>& list) {
    if (list.empty()) return false;
    for (auto& v : list)
        if (!isSet(v)) return false;
    return true;
}

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> make;
    std::function<bool(const Component*)> isInstance;
    using Setter = std::function<bool(Component*, const Json&, LoadContext&)>;
    std::map<std::string, Setter> fields;
    struct Handler {
        std::function<void(Component*)> call;          // no argument
        std::function<void(Component*, int)> callInt;  // one int argument
    };
    std::map<std::string, Handler> handlers;
    // Run once a whole file is loaded, on every component of this type.
    using Check = std::function<std::optional<Problem>(const Component*)>;
    std::vector<Check> checks;
    // Run by the validator only: rules an authored file keeps that a
    // program building a small tree by hand need not (poses, hint dots).
    std::vector<Check> audits;
    std::vector<std::type_index> bases;  // merged into fields/handlers/checks on first use
    bool merged = false;
};

class Registry {
public:
    static Registry& get();
    const TypeInfo* find(const std::string& name) const;
    const std::map<std::string, TypeInfo>& types() const { return types_; }
    std::unique_ptr<Component> create(const std::string& name) const;
    // True when `type` is `base` or inherits from it (variants included).
    bool derives(const std::string& type, const std::string& base) const;

    template <typename T>
    class Builder {
    public:
        explicit Builder(TypeInfo& info) : info_(info) {}
        template <typename C, typename V>
        Builder& field(const std::string& name, V C::*member) {
            static_assert(std::is_base_of_v<C, T>);
            info_.fields[name] = [member](Component* c, const Json& j, LoadContext& ctx) {
                return FieldCodec<V>::read(j, ctx, static_cast<T*>(c)->*member);
            };
            return *this;
        }
        // A reference (or value) the type cannot work without: a file that
        // leaves it unset fails to load, naming the file, object and field.
        template <typename C, typename V>
        Builder& required(const std::string& name, V C::*member) {
            field(name, member);
            info_.checks.push_back([member, name](const Component* c) -> std::optional<Problem> {
                if (isSet(static_cast<const T*>(c)->*member)) return std::nullopt;
                return Problem{c->typeName() + "." + name, "required, but not set"};
            });
            return *this;
        }
        // A rule on the whole loaded component: F(const T&) -> std::optional<Problem>.
        template <typename F>
        Builder& check(F rule) {
            info_.checks.push_back([rule](const Component* c) { return rule(*static_cast<const T*>(c)); });
            return *this;
        }
        // The same, run by the validator on the files it checks.
        template <typename F>
        Builder& audit(F rule) {
            info_.audits.push_back([rule](const Component* c) { return rule(*static_cast<const T*>(c)); });
            return *this;
        }
        template <typename C>
        Builder& handler(const std::string& name, void (C::*fn)()) {
            info_.handlers[name].call = [fn](Component* c) { (static_cast<T*>(c)->*fn)(); };
            return *this;
        }
        template <typename C>
        Builder& handler(const std::string& name, void (C::*fn)(int)) {
            info_.handlers[name].callInt = [fn](Component* c, int v) { (static_cast<T*>(c)->*fn)(v); };
            return *this;
        }
        // Inherits the fields and handlers registered for a base type.
        template <typename B>
        Builder& base();

    private:
        TypeInfo& info_;
    };

    template <typename T>
    Builder<T> define(const std::string& name) {
        TypeInfo& info = types_[name];
        info.name = name;
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info.make = [] { return std::unique_ptr<Component>(new T()); };
        info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        names_[std::type_index(typeid(T))] = name;
        return Builder<T>(info);
    }
    // Registers `name` as a variant of the registered type T: it has T's
    // fields, handlers and checks, and its new instances are passed to
    // `configure` before any field is read.
    template <typename T>
    void defineVariant(const std::string& name, std::function<void(T&)> configure) {
        TypeInfo& info = types_[name];
        info.name = name;
        info.make = [configure] {
            auto c = std::make_unique<T>();
            configure(*c);
            return std::unique_ptr<Component>(std::move(c));
        };
        info.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        info.bases.emplace_back(typeid(T));
    }
    template <typename T>
    const TypeInfo* infoOf() const {
        auto it = names_.find(std::type_index(typeid(T)));
        return it == names_.end() ? nullptr : find(it->second);
    }

private:
    void merge(TypeInfo& info) const;
    mutable std::map<std::string, TypeInfo> types_;
    std::map<std::type_index, std::string> names_;
};

template <typename T>
template <typename B>
Registry::Builder<T>& Registry::Builder<T>::base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.bases.emplace_back(typeid(B));
    return *this;
}

// Adds the type to the registry at program start.
#define FR_REGISTER(Type)                                             \
    static void fr_register_##Type(::fr::Registry::Builder<Type>& t); \
    [[maybe_unused]] static const bool fr_registered_##Type = [] {    \
        auto b = ::fr::Registry::get().define<Type>(#Type);           \
        fr_register_##Type(b);                                        \
        return true;                                                  \
    }();                                                              \
    static void fr_register_##Type([[maybe_unused]] ::fr::Registry::Builder<Type>& t)

}  // namespace fr
