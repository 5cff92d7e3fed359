#pragma once
// A scene object: name, tag, layer, active flags, transform, components and
// children (owned, in sibling order), plus pointer-event bindings from data.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/core/Transform.hpp"

namespace fr {

class Component;

class GameObject : public Object {
public:
    // Creates an object under `parent` (or as a scene root) and returns it; the
    // parent or the scene owns it.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }

    // Components
    template <typename T, typename... A>
    T* AddComponent(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    Component* AddComponentRaw(std::unique_ptr<Component> c);
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroying()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroying()) out.push_back(t);
        return out;
    }
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (T* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->parentObject())
            if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Hierarchy helpers (Transform offers the same through the transform).
    GameObject* parentObject() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* Find(const std::string& path) const;
    std::string path() const;  // "Root/Child/Leaf"

    // Pointer-event bindings: event name ("click", "drag", ...) -> handlers.
    using Handler = std::function<void()>;
    void Bind(const std::string& event, Handler h) { bindings_[event].push_back(std::move(h)); }
    bool HasBinding(const std::string& event) const { return bindings_.count(event) > 0; }
    void Invoke(const std::string& event) const;
    // Switches the delivery of this object's bound pointer events off or on:
    // while off, the event system treats the object as binding nothing (its
    // graphic still takes rays, so what lies below stays covered), and the
    // events go to the nearest ancestor that handles them.
    void SetPointerEventsEnabled(bool on) { pointerEvents_ = on; }
    bool pointerEventsEnabled() const { return pointerEvents_; }
    // A binding the event system delivers now.
    bool Listens(const std::string& event) const { return pointerEvents_ && HasBinding(event); }

    // Marks a root object to survive scene loads.
    void DontDestroyOnLoad();
    bool persistent() const { return persistent_; }

private:
    friend class Transform;
    friend class World;
    explicit GameObject(std::string n);
    void attach(std::unique_ptr<Component> c);
    template <typename T>
    void collect(std::vector<T*>& out, bool inactive) const {
        if (!inactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !t->destroying()) out.push_back(t);
        for (auto& ch : children_) ch->collect<T>(out, inactive);
    }
    void moveSibling(int index);
    void reparent(GameObject* newParent);
    std::vector<std::unique_ptr<GameObject>>& siblings();

    Transform transform_;
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool pointerEvents_ = true;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::map<std::string, std::vector<Handler>> bindings_;
};

// Destroys an object or component at the end of the frame.
void Destroy(Object* o);

}  // namespace fr
