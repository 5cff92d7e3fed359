#pragma once
// A component that writes every lifecycle call to a shared journal as
// "<name>.<Call>", so tests can check the order across objects.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace frtest {

using Journal = std::vector<std::string>;

class Probe : public fr::Component {
public:
    Probe(Journal* j, std::string n) : journal(j), name(std::move(n)) {}
    Journal* journal;
    std::string name;
    std::function<void(Probe&)> onUpdate;  // extra work inside Update
    std::function<void(Probe&)> onStart;   // extra work inside Start
    int updates = 0, fixedUpdates = 0;

    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override {
        note("Start");
        if (onStart) onStart(*this);
    }
    void Update() override {
        ++updates;
        note("Update");
        if (onUpdate) {
            auto work = onUpdate;  // the work may clear onUpdate while it runs
            work(*this);
        }
    }
    void FixedUpdate() override {
        ++fixedUpdates;
        note("FixedUpdate");
    }
    void LateUpdate() override { note("LateUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }

private:
    void note(const char* what) {
        if (journal) journal->push_back(name + "." + what);
    }
};

// Entries of the journal that start with `prefix`, in order.
inline Journal only(const Journal& j, const std::string& prefix) {
    Journal out;
    for (auto& e : j)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

}  // namespace frtest
