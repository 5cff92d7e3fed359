#pragma once
// Behaviour attached to an object. The world calls the lifecycle methods:
// Awake at creation (when active), OnEnable, Start before the first Update,
// Update / FixedUpdate / LateUpdate, OnDisable, OnDestroy, contacts after the
// physics step, and OnApplicationPause on focus loss.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"

namespace fr {

class Component : public Object {
public:
    ~Component() override = default;

    GameObject* gameObject() const { return go_; }
    Transform& transform() const { return go_->transform(); }

    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const { return enabled_ && go_ && go_->activeInHierarchy(); }

    // Routines run on this component and end with it.
    RoutineHandle StartCoroutine(Routine r);
    void StopCoroutine(RoutineHandle h);
    void StopAllCoroutines();

    // The registered type name, for data files and logs ("" if unregistered).
    const std::string& typeName() const { return typeName_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter2D(GameObject* other) {}
    virtual void OnTriggerEnter2D(GameObject* other) {}
    virtual void OnApplicationPause(bool paused) {}

private:
    friend class GameObject;
    friend class World;
    friend class Registry;
    GameObject* go_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    std::string typeName_;
};

}  // namespace fr
