#include "engine/data/Registry.hpp"

namespace fr {

Registry& Registry::get() {
    static Registry r;
    return r;
}

void Registry::merge(TypeInfo& info) const {
    if (info.merged) return;
    info.merged = true;
    for (auto& b : info.bases) {
        auto n = names_.find(b);
        if (n == names_.end()) continue;
        auto it = types_.find(n->second);
        if (it == types_.end()) continue;
        merge(it->second);
        // Base setters cast to the base type, which is valid for the derived one.
        for (auto& [name, setter] : it->second.fields) info.fields.emplace(name, setter);
        for (auto& [name, h] : it->second.handlers) info.handlers.emplace(name, h);
    }
}

const TypeInfo* Registry::find(const std::string& name) const {
    auto it = types_.find(name);
    if (it == types_.end()) return nullptr;
    merge(it->second);
    return &it->second;
}

std::unique_ptr<Component> Registry::create(const std::string& name) const {
    const TypeInfo* info = find(name);
    if (!info || !info->make) return nullptr;
    auto c = info->make();
    c->typeName_ = name;
    return c;
}

}  // namespace fr
