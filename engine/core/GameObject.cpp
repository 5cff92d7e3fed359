/*
 * Builds and rearranges the scene tree. Between calls an object sits in one owning list, its
 * parent's children_ or the World's roots_, and parent_ must agree with it, because siblings()
 * picks the list from parent_. Operations that can change effective activity compare
 * activeInHierarchy() before and after, and tell the World only when the answer flips. New
 * components and destruction requests are passed on to the World.
 */
#include "engine/core/GameObject.hpp"

#include <algorithm>

#include "engine/core/Component.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"

namespace fr {

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    std::unique_ptr<GameObject> go(new GameObject(name));
    GameObject* raw = go.get();
    if (parent) {
        raw->parent_ = parent->gameObject();
        raw->parent_->children_.push_back(std::move(go));
    } else {
        World::get().roots_.push_back(std::move(go));
    }
    return raw;
}

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (active == activeSelf_) return;
    // Under an inactive ancestor both readings are false, so only the object's own flag changes
    // and no notification goes out.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (was != now) World::get().activeChanged(this, now);
}

Component* GameObject::AddComponentRaw(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    // The back pointer and the ownership are in place before the World hears of the component, so
    // code run from there can already use gameObject() and GetComponent().
    c->go_ = this;
    Component* raw = c.get();
    components_.push_back(std::move(c));
    World::get().componentAttached(raw);
}

// Walks one path part at a time: "../Panel/Icon" goes to the parent, then its child Panel, then
// Icon. Empty parts are skipped, so "" gives this object and "A//B" equals "A/B". Inactive
// children are found too; ".." above a root gives nullptr.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty()) {
            const GameObject* next = nullptr;
            if (part == "..") {
                next = cur->parent_;
            } else {
                for (auto& ch : cur->children_)
                    if (ch->name == part && !ch->destroying()) {
                        next = ch.get();
                        break;
                    }
            }
            if (!next) return nullptr;
            cur = next;
        }
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name : name; }

void GameObject::Invoke(const std::string& event) const {
    auto it = bindings_.find(event);
    if (it == bindings_.end()) return;
    auto handlers = it->second;  // a handler may rebind
    for (auto& h : handlers) h();
}

void GameObject::DontDestroyOnLoad() {
    // The flag lands on the topmost ancestor, so persistent() on a child still reads false.
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    root->persistent_ = true;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::siblings() { return parent_ ? parent_->children_ : World::get().roots_; }

void GameObject::moveSibling(int index) {
    auto& list = siblings();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    // The size is taken after removal, so with three siblings index 5 becomes 2, the last place.
    // Negative indices become 0.
    size_t at = std::clamp<size_t>(size_t(std::max(index, 0)), 0, list.size());
    list.insert(list.begin() + long(at), std::move(self));
}

void GameObject::reparent(GameObject* newParent) {
    if (newParent == parent_) return;
    // Parenting to itself or a descendant would make a cycle of owners cut off from the roots.
    for (GameObject* g = newParent; g; g = g->parent_)
        if (g == this) {
            log::err("cannot parent ", path(), " under its own child");
            return;
        }
    bool was = activeInHierarchy();
    // siblings() follows parent_, so the old list must be fetched before parent_ changes; the
    // later call then yields the new one, or the roots for a null parent.
    auto& list = siblings();
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
    if (it == list.end()) return;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = newParent;
    siblings().push_back(std::move(self));
    bool now = activeInHierarchy();
    if (was != now) World::get().activeChanged(this, now);
}

void Destroy(Object* o) {
    if (o) World::get().destroyLater(o);
}

}  // namespace fr
