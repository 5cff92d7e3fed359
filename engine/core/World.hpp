#pragma once
// The running world: scene roots, components and their lifecycle, the frame
// loop, routines, deferred destroys and scene loading. One per process.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Module.hpp"
#include "engine/core/Routine.hpp"

namespace fr {

class World {
public:
    static World& get();
    // Destroys everything and starts a new empty world (tests, restarts).
    static void reset();
    // Destroys everything, modules' scene records included (program exit).
    static void shutdown();

    // Frame loop: one frame of `dt` seconds of unscaled time.
    void step(float dt);
    std::uint64_t frameCount() const { return frame_; }
    double time() const { return time_; }
    double realTime() const { return realTime_; }
    float deltaTime() const { return delta_; }
    float unscaledDeltaTime() const { return unscaledDelta_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // Modules, called in the order added.
    void addModule(Module* m);
    void removeModule(Module* m);
    template <typename T>
    T* module() const {
        for (auto* m : modules_)
            if (auto* t = dynamic_cast<T*>(m)) return t;
        return nullptr;
    }

    // Scene
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* FindRoot(const std::string& name) const;
    // Finds by path from any root ("Canvas/Bar/Back"); active objects only.
    GameObject* Find(const std::string& path) const;
    // Scene loading: the builder is what "GamePlay" and other names mean.
    using SceneBuilder = std::function<bool(const std::string& name)>;
    void setSceneBuilder(SceneBuilder b) { sceneBuilder_ = std::move(b); }
    // Loads at the end of this frame: destroys all non-persistent roots, builds anew.
    void LoadScene(const std::string& name);
    // Loads right now (start-up, tests).
    bool LoadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }

    // Lifecycle plumbing used by GameObject and Component.
    void destroyLater(Object* o);
    // Destroys at once, with the usual callbacks (failed loads, teardown).
    void DestroyImmediate(GameObject* go);
    void flushDestroys();
    RoutineHandle startRoutine(Component* owner, Routine r);
    void stopRoutine(RoutineHandle h);
    void stopRoutinesOf(const Component* owner);
    std::size_t routineCount() const;
    // Real seconds until a routine may resume: 0 when one waits for the next
    // frame, infinity when none waits at all.
    double nextRoutineWait() const;
    // Frame stamp of routine waits: a wait begun inside a frame or between two
    // frames resumes in the next frame the world steps, never in the same one.
    std::uint64_t routineStamp() const { return frame_ + (inStep_ ? 1 : 0); }

    // Awake is held back while a description is being built so that every
    // reference inside it resolves first; resume() delivers it in tree order.
    void holdAwake() { ++hold_; }
    void resumeAwake();

    void pause(bool paused);  // OnApplicationPause to every component

private:
    friend class GameObject;
    friend class Component;
    struct Holder;  // where the engine's owner keeps the world
    World() = default;
    ~World();

    struct RoutineSlot {
        RoutineHandle id;
        Component* owner;
        std::weak_ptr<char> ownerLife;
        std::coroutine_handle<Routine::promise_type> root;
        std::unique_ptr<RoutineEntry> entry;
        bool dead = false;
        bool running = false;
    };

    void componentAttached(Component* c);
    void deliverAwake(Component* c);
    void deliverEnable(Component* c);
    void deliverDisable(Component* c);
    void activeChanged(GameObject* go, bool nowActive);
    void runStarts();
    void runRoutines(bool endOfFrame);
    void sweepRoutines();
    void destroyNow(GameObject* go);
    void destroyComponentNow(Component* c);
    void compactComponents();
    template <typename F>
    void eachComponent(F&& f);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // every live component, creation order
    std::vector<Component*> pendingStart_;
    std::uint64_t attached_ = 0;            // components attached so far
    std::vector<Component*> pendingAwake_;  // while holding
    std::vector<Object*> destroyQueue_;
    std::vector<RoutineSlot> routines_;
    std::vector<Module*> modules_;
    RoutineHandle nextRoutine_ = 1;
    bool componentsDirty_ = false;
    int hold_ = 0;
    int resuming_ = 0;

    std::uint64_t frame_ = 0;
    bool inStep_ = false;
    double time_ = 0, realTime_ = 0, fixedAccum_ = 0;
    float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1;

    SceneBuilder sceneBuilder_;
    std::string sceneName_;
    std::string pendingScene_;
    bool scenePending_ = false;
};

}  // namespace fr
