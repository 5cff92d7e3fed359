#pragma once
// The component registry: type name -> factory, bindable fields and handler
// names, so that a data file can only name what exists.
//
//   FR_REGISTER(Level_2) {
//       t.base<Level>();
//       t.field("isPlay", &Level_2::isPlay);
//       t.handler("TapItem1", &Level_2::TapItem1);
//   }
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/data/FieldCodec.hpp"

namespace fr {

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
    std::vector<std::type_index> bases;  // merged into fields/handlers on first use
    bool merged = false;
};

class Registry {
public:
    static Registry& get();
    const TypeInfo* find(const std::string& name) const;
    const std::map<std::string, TypeInfo>& types() const { return types_; }
    std::unique_ptr<Component> create(const std::string& name) const;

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
    template <typename T> const TypeInfo* infoOf() const {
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
#define FR_REGISTER(Type)                                                          \
    static void fr_register_##Type(::fr::Registry::Builder<Type>& t);              \
    [[maybe_unused]] static const bool fr_registered_##Type = [] {                 \
        auto b = ::fr::Registry::get().define<Type>(#Type);                        \
        fr_register_##Type(b);                                                     \
        return true;                                                               \
    }();                                                                           \
    static void fr_register_##Type([[maybe_unused]] ::fr::Registry::Builder<Type>& t)

}  // namespace fr
