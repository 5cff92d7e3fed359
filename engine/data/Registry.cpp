/*
 * Looks up component types by name and builds instances of them. Each lookup through find first
 * folds the fields, handlers, checks and audits of a type's bases into it, once, and create builds
 * from the result. Inheritance questions walk the base list directly and need no merge.
 */
#include "engine/data/Registry.hpp"

#include "engine/core/Engine.hpp"

namespace fr {

// Filled as the program starts, by every type's registration: kept for good.
Registry& Registry::get() { return Engine::kept<Registry>(); }

void Registry::merge(TypeInfo& info) const {
    if (info.merged) return;
    // Set before the recursion and never cleared, so a base registered after this type's first
    // lookup is not picked up.
    info.merged = true;
    for (auto& b : info.bases) {
        auto n = names_.find(b);
        if (n == names_.end()) continue;
        auto it = types_.find(n->second);
        if (it == types_.end()) continue;
        merge(it->second);
        // Base setters cast to the base type, which is valid for the derived one.
        for (auto& [name, setter] : it->second.fields) info.fields.emplace(name, setter);
        // emplace keeps an existing entry, so the type's own handler wins over its base's.
        for (auto& [name, h] : it->second.handlers) info.handlers.emplace(name, h);
        // Put in front, so a base's rules run before the type's own.
        info.checks.insert(info.checks.begin(), it->second.checks.begin(), it->second.checks.end());
        info.audits.insert(info.audits.begin(), it->second.audits.begin(), it->second.audits.end());
    }
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = types_.find(name);
    if (it == types_.end()) return nullptr;
    merge(it->second);
    return &it->second;
}

bool Registry::derives(const std::string& type, const std::string& base) const {
    if (type == base) return true;
    auto it = types_.find(type);
    if (it == types_.end()) return false;
    for (auto& b : it->second.bases) {
        auto n = names_.find(b);
        if (n != names_.end() && derives(n->second, base)) return true;
    }
    return false;
}

std::unique_ptr<Component> Registry::create(const std::string& name) const {
    const TypeInfo* info = find(name);
    if (!info || !info->make) return nullptr;
    auto c = info->make();
    // A variant thus reports its own name, not that of the type it configures.
    c->typeName_ = name;
    return c;
}

}  // namespace fr
