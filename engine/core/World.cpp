/*
 * Holds the running scene's objects, components, clocks and routines, and advances them one frame
 * per step(). A component is attached, woken, enabled and then started, and flags on it keep each
 * callback from being delivered out of turn. Callbacks may attach or destroy things while a list
 * is being walked, so removed components leave null entries and ended routines are only marked
 * dead; both are cleared out later. Destruction normally waits in a queue until the end of the
 * frame, and a requested scene change follows it. Modules are told of each stage alongside the
 * components.
 */
#include "engine/core/World.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Prefs.hpp"

namespace fr {

// The world lives in the engine's owner; reset() makes it anew itself, so
// the owner's reset keeps the holder.
struct World::Holder {
    static constexpr bool kKeptOnReset = true;
    World* world = nullptr;
    ~Holder() { delete world; }
};

// Builds the world on first use, so a call after shutdown() makes a fresh one.
World& World::get() {
    Holder& h = Engine::state<Holder>();
    if (!h.world) h.world = new World();
    return *h.world;
}

void World::reset() {
    Holder& h = Engine::state<Holder>();
    if (h.world) {
        // Copied out first, because the list goes with the old world. The holder keeps pointing at
        // the old world during the delete, so OnDestroy code that calls get() still reaches it.
        auto modules = h.world->modules_;
        delete h.world;
        h.world = new World();
        h.world->modules_ = modules;  // services outlive the scene they serve
    } else {
        get();
    }
}

void World::shutdown() {
    Holder& h = Engine::state<Holder>();
    delete std::exchange(h.world, nullptr);
}

// Routines go first, while the objects they may refer to still exist. All roots are marked before
// the flush, so the first OnDestroy already sees the whole scene as destroyed. The second routine
// pass takes those that the callbacks started.
World::~World() {
    for (auto& slot : routines_)
        if (slot.root) slot.root.destroy();
    routines_.clear();
    // Every object is destroyed as a scene unload would: OnDisable and
    // OnDestroy run, so components that publish a static instance withdraw it
    // and services forget their records.
    std::vector<GameObject*> all;
    for (auto& r : roots_) all.push_back(r.get());
    for (auto* g : all) destroyLater(g);
    flushDestroys();
    for (auto& slot : routines_)
        if (slot.root) slot.root.destroy();
    routines_.clear();
    components_.clear();
    for (auto* m : modules_) m->sceneUnloading();
    roots_.clear();
}

namespace detail {
double gameTime() { return World::get().time(); }
double realTime() { return World::get().realTime(); }
// Reads the stamp that runRoutines compares with an entry's frame, whereas Time::frameCount reads
// the world's frameCount().
std::uint64_t frameCount() { return World::get().routineStamp(); }
}  // namespace detail

float Time::deltaTime() { return World::get().deltaTime(); }
float Time::unscaledDeltaTime() { return World::get().unscaledDeltaTime(); }
double Time::time() { return World::get().time(); }
double Time::realtimeSinceStartup() { return World::get().realTime(); }
float Time::timeScale() { return World::get().timeScale(); }
void Time::setTimeScale(float s) { World::get().setTimeScale(s); }
std::uint64_t Time::frameCount() { return World::get().frameCount(); }

void World::addModule(Module* m) {
    if (std::find(modules_.begin(), modules_.end(), m) == modules_.end()) modules_.push_back(m);
}

void World::removeModule(Module* m) { modules_.erase(std::remove(modules_.begin(), modules_.end(), m), modules_.end()); }

// ---- lifecycle ----

void World::componentAttached(Component* c) {
    components_.push_back(c);
    // Queued even when inactive: runStarts keeps it waiting until it is awake and enabled.
    pendingStart_.push_back(c);
    // Lets runStarts notice that a Start has attached something new.
    ++attached_;
    for (auto* m : modules_) m->componentAdded(c);
    if (!c->go_->activeInHierarchy()) return;  // Awake waits for activation
    if (hold_ > 0) {
        pendingAwake_.push_back(c);
        return;
    }
    deliverAwake(c);
    deliverEnable(c);
}

void World::deliverAwake(Component* c) {
    if (c->awoken_ || c->destroying()) return;
    // Set before the call, so that a change of activity inside Awake cannot deliver it a second
    // time.
    c->awoken_ = true;
    c->Awake();
}

void World::deliverEnable(Component* c) {
    // enabledCalled_ pairs the two callbacks: OnEnable does not repeat without an OnDisable
    // between, and deliverDisable does nothing for a component that was never enabled.
    if (!c->awoken_ || !c->enabled_ || c->enabledCalled_ || c->destroying() || !c->go_->activeInHierarchy()) return;
    c->enabledCalled_ = true;
    c->OnEnable();
    for (auto* m : modules_) m->activeChanged(c, true);
}

void World::deliverDisable(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnDisable();
    for (auto* m : modules_) m->activeChanged(c, false);
}

void World::resumeAwake() {
    // Holds nest, and only the release that brings the count to zero delivers the waiting Awakes.
    if (hold_ == 0 || --hold_ > 0) return;
    auto list = std::move(pendingAwake_);
    pendingAwake_.clear();
    std::vector<std::pair<Component*, std::weak_ptr<char>>> refs;
    refs.reserve(list.size());
    // Life tokens are taken up front, because one component's Awake may destroy another in the
    // list. Null entries belong to components destroyed during the hold.
    for (auto* c : list)
        if (c) refs.emplace_back(c, c->lifeToken());
    for (auto& [c, life] : refs) {
        // A component whose object is inactive is passed over here; activeChanged wakes it once
        // the object is activated.
        if (life.expired() || !c->go_->activeInHierarchy()) continue;
        deliverAwake(c);
        deliverEnable(c);
    }
}

void World::activeChanged(GameObject* go, bool nowActive) {
    // Turns false when a callback destroys the object, which ends the loop over its components.
    Ref<GameObject> keep(go);
    // Components of this object first, then children that are themselves active.
    std::vector<Component*> comps;
    for (auto& c : go->components_) comps.push_back(c.get());
    for (auto* c : comps) {
        if (!keep) return;
        if (nowActive) {
            if (hold_ > 0 && !c->awoken_) {
                pendingAwake_.push_back(c);
                continue;
            }
            deliverAwake(c);
            deliverEnable(c);
        } else {
            deliverDisable(c);
            // Deactivation ends routines for good: activating the object again does not resume
            // them.
            stopRoutinesOf(c);
        }
    }
    std::vector<Ref<GameObject>> kids;
    for (auto& ch : go->children_) kids.emplace_back(ch.get());
    // A child switched off by itself did not change with its parent. The comparison also stops the
    // walk where a callback has meanwhile turned the state back.
    for (auto& k : kids)
        if (k && k->activeSelf_ && k->activeInHierarchy() == nowActive) activeChanged(k.get(), nowActive);
}

void World::runStarts() {
    // What a Start makes (a level the controller loads in its Start) starts
    // in the same frame, before anything of it is drawn.
    for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
        // A further round runs only if this one attached something. If a Start attaches one
        // component, attached_ goes from 5 to 6 and the newcomer starts in the next round; with no
        // change the loop ends, even though disabled components still wait. Eight rounds bound a
        // chain of Starts that keep making more.
        const std::uint64_t attachedBefore = attached_;
        auto list = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto* c : list) {
            if (!c) continue;
            if (c->started_) continue;
            if (!c->awoken_ || !c->isActiveAndEnabled() || c->destroying()) {
                // Not ready yet, so it is tried again in a later round or frame; a component being
                // destroyed is dropped.
                if (!c->destroying()) pendingStart_.push_back(c);
                continue;
            }
            c->started_ = true;
            c->Start();
        }
        if (attached_ == attachedBefore) break;
    }
}

// The count is taken once, so components attached during the pass wait for the next one. Indexing
// is needed because an attachment can reallocate the vector. Components that have not had their
// Start are skipped.
template <typename F>
void World::eachComponent(F&& f) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (!c || !c->started_ || c->destroying() || !c->enabled_) continue;
        if (!c->go_->activeInHierarchy()) continue;
        f(c);
    }
}

void World::step(float dt) {
    inStep_ = true;
    unscaledDelta_ = dt;
    // Game time follows the scale, while realTime_ below takes the raw dt.
    delta_ = dt * timeScale_;
    time_ += delta_;
    realTime_ += dt;

    for (auto* m : modules_) m->beginFrame();
    runStarts();

    fixedAccum_ += delta_;
    int steps = 0;
    // Whole physics steps are taken from the accumulated game time and the rest is carried over:
    // 0.05 s gives two steps and leaves about 0.01. The small tolerance keeps rounding from
    // delaying a step that is due. At most eight steps, 0.16 s of game time, run in one frame.
    while (fixedAccum_ >= Time::fixedDeltaTime - 1e-7) {
        fixedAccum_ -= Time::fixedDeltaTime;
        eachComponent([](Component* c) { c->FixedUpdate(); });
        for (auto* m : modules_) m->fixedStep(Time::fixedDeltaTime);
        if (++steps >= 8) {
            fixedAccum_ = 0;
            break;
        }  // a long hitch: drop the backlog
    }

    eachComponent([](Component* c) { c->Update(); });
    // Resumes waits other than end of frame, after Update and before LateUpdate, so LateUpdate
    // sees what routines moved.
    runRoutines(false);
    for (auto* m : modules_) m->update(delta_);
    eachComponent([](Component* c) { c->LateUpdate(); });
    for (auto* m : modules_) m->lateUpdate(delta_);
    for (auto* m : modules_) m->render();
    runRoutines(true);
    for (auto* m : modules_) m->endFrame();

    // Runs after all callbacks of the frame, so an object queued by destroyLater stays allocated
    // until here.
    flushDestroys();
    sweepRoutines();
    compactComponents();

    if (scenePending_) {
        // Cleared before loading, so a LoadScene call made while the scene is built stays pending
        // for the next frame.
        scenePending_ = false;
        LoadSceneNow(pendingScene_);
    }
    inStep_ = false;
    ++frame_;
}

// ---- destroy ----

void World::destroyLater(Object* o) {
    // A repeated request is ignored, so an object is not queued twice.
    if (o->destroying_) return;
    o->destroying_ = true;
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        // Children and components count as destroyed from now on.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->destroying_ = true;
            for (auto& c : g->components_) c->destroying_ = true;
            for (auto& ch : g->children_) stack.push_back(ch.get());
        }
    }
    destroyQueue_.push_back(o);
    // Remember liveness separately: a queued child may die with its parent first.
}

void World::DestroyImmediate(GameObject* go) {
    if (!go) return;
    destroyLater(go);
    // destroyLater is used for its marking of the whole tree; the queue entry is taken out again
    // because the object is freed right below. The pointer is dead when this returns.
    destroyQueue_.erase(std::remove(destroyQueue_.begin(), destroyQueue_.end(), go), destroyQueue_.end());
    destroyNow(go);
}

void World::flushDestroys() {
    // Repeats because OnDestroy may queue more objects.
    while (!destroyQueue_.empty()) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        std::vector<std::pair<Object*, std::weak_ptr<char>>> refs;
        for (auto* o : queue) refs.emplace_back(o, o->lifeToken());
        for (auto& [o, life] : refs) {
            // With a parent and its child both queued, destroying the parent frees the child,
            // whose expired token then skips it.
            if (life.expired()) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) destroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o)) destroyComponentNow(c);
        }
    }
}

void World::destroyComponentNow(Component* c) {
    deliverDisable(c);
    stopRoutinesOf(c);
    // A component that never woke gets no OnDestroy, just as it got no OnEnable.
    if (c->awoken_) c->OnDestroy();
    for (auto* m : modules_) m->componentRemoved(c);
    for (auto& p : components_)
        if (p == c) {
            // Nulled rather than erased, since eachComponent may be walking this vector by index;
            // compactComponents closes the gaps.
            p = nullptr;
            componentsDirty_ = true;
        }
    for (auto& p : pendingStart_)
        if (p == c) p = nullptr;
    for (auto& p : pendingAwake_)
        if (p == c) p = nullptr;
    auto& list = c->go_->components_;
    // Frees the component, so it comes after the callbacks, the modules and the lists that still
    // needed the pointer.
    list.erase(std::remove_if(list.begin(), list.end(), [&](auto& u) { return u.get() == c; }), list.end());
}

void World::destroyNow(GameObject* go) {
    // Callbacks first (children before parents), then release the tree.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        order.push_back(g);
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    Ref<GameObject> keep(go);
    // The walk lists parents before children, and reading it backwards turns that round: parent P
    // with children A and B is listed as P, B, A and gets its callbacks as A, B, P.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (auto& c : (*it)->components_) {
            Component* comp = c.get();
            comp->destroying_ = true;
            deliverDisable(comp);
            stopRoutinesOf(comp);
            if (comp->awoken_) comp->OnDestroy();
            // A callback has already destroyed this object, so order now holds pointers into a
            // freed tree.
            if (!keep) return;
        }
    }
    // Collected after the callbacks, so components they added to these objects are removed as
    // well.
    std::vector<Component*> dead;
    for (auto* g : order)
        for (auto& c : g->components_) dead.push_back(c.get());
    for (auto* c : dead)
        for (auto* m : modules_) m->componentRemoved(c);
    if (!dead.empty()) {
        // Sorted so that each world list is passed once with a binary search, instead of once per
        // dead component.
        std::sort(dead.begin(), dead.end());
        auto gone = [&](Component* c) { return c && std::binary_search(dead.begin(), dead.end(), c); };
        for (auto& p : components_)
            if (gone(p)) {
                p = nullptr;
                componentsDirty_ = true;
            }
        for (auto& p : pendingStart_)
            if (gone(p)) p = nullptr;
        for (auto& p : pendingAwake_)
            if (gone(p)) p = nullptr;
    }
    auto& list = go->siblings();
    auto pos = std::find_if(list.begin(), list.end(), [&](auto& u) { return u.get() == go; });
    if (pos != list.end()) list.erase(pos);  // releases the whole tree
}

void World::compactComponents() {
    if (!componentsDirty_) return;
    // Shifts indexes, so it belongs after the component passes of a frame.
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr), pendingStart_.end());
    componentsDirty_ = false;
}

// ---- routines ----

RoutineHandle World::startRoutine(Component* owner, Routine r) {
    // Zero stands for no routine, and stopRoutine ignores it.
    if (!r.valid()) return 0;
    if (!owner || !owner->go_ || !owner->go_->activeInHierarchy() || owner->destroying()) {
        log::err("routine not started: ", owner && owner->go_ ? owner->go_->path() : std::string("?"), " is inactive");
        return 0;
    }
    // The slot takes over the coroutine frame, which sweepRoutines later destroys. The entry is
    // allocated separately because the promise keeps its raw address, which must survive growth of
    // routines_.
    auto slot = RoutineSlot{nextRoutine_++, owner, owner->lifeToken(), r.release(), std::make_unique<RoutineEntry>()};
    slot.root.promise().entry = slot.entry.get();
    slot.entry->leaf = slot.root;
    RoutineHandle id = slot.id;
    routines_.push_back(std::move(slot));
    // Runs at once up to its first wait, as callers expect.
    size_t index = routines_.size() - 1;
    routines_[index].running = true;
    std::coroutine_handle<> leaf = routines_[index].entry->leaf;
    // While this is above zero sweepRoutines does nothing, so slots keep their places during
    // nested starts.
    ++resuming_;
    leaf.resume();
    --resuming_;
    // Found again by id, since the routine may have started others and reallocated the vector. One
    // that finished before its first wait is marked dead here, though its handle is still
    // returned.
    for (auto& s : routines_)
        if (s.id == id) {
            s.running = false;
            if (s.entry->done) s.dead = true;
            break;
        }
    return id;
}

void World::stopRoutine(RoutineHandle h) {
    if (!h) return;
    // Only marks the slot, so a routine may stop itself while it runs; its frame is destroyed by a
    // later sweep.
    for (auto& s : routines_)
        if (s.id == h) s.dead = true;
}

void World::stopRoutinesOf(const Component* owner) {
    for (auto& s : routines_)
        if (s.owner == owner) s.dead = true;
}

std::size_t World::routineCount() const {
    return size_t(std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s.dead; }));
}

double World::nextRoutineWait() const {
    // Real seconds until the next routine is due: infinity when none will be, zero as soon as one
    // waits on frames rather than on a clock.
    double wait = std::numeric_limits<double>::infinity();
    for (const auto& s : routines_) {
        if (s.dead) continue;
        const RoutineEntry& e = *s.entry;
        switch (e.wait) {
            case WaitKind::Seconds:
                if (timeScale_ <= 0) break;  // game time stands still
                // Game seconds are turned into real ones: 1 s left at a time scale of 0.5 takes 2
                // s.
                wait = std::min(wait, std::max(0.0, (e.until - time_) / timeScale_));
                break;
            case WaitKind::Realtime:
                wait = std::min(wait, std::max(0.0, e.until - realTime_));
                break;
            default:
                return 0;
        }
    }
    return wait;
}

void World::runRoutines(bool endOfFrame) {
    const std::uint64_t stamp = routineStamp();
    // Routines started during this pass are left out; they have already run to their first wait.
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        RoutineSlot& s = routines_[i];
        if (s.dead || s.running) continue;
        if (s.ownerLife.expired()) {
            s.dead = true;
            continue;
        }
        RoutineEntry& e = *s.entry;
        bool ready = false;
        switch (e.wait) {
            case WaitKind::Seconds:
                // The stamp test holds a wait past the stamp it was made in, so even a wait of
                // zero seconds does not end at once. The tolerance absorbs rounding in the summed
                // clock.
                ready = !endOfFrame && stamp > e.frame && time_ + 1e-9 >= e.until;
                break;
            case WaitKind::Realtime:
                ready = !endOfFrame && stamp > e.frame && realTime_ + 1e-9 >= e.until;
                break;
            case WaitKind::NextFrame:
                ready = !endOfFrame && stamp > e.frame;
                break;
            case WaitKind::EndOfFrame:
                ready = endOfFrame;
                break;
            case WaitKind::None:
                ready = !endOfFrame;
                break;
        }
        if (!ready) continue;
        s.running = true;
        // Reset before resuming, because the routine sets its next wait while it runs and a later
        // reset would wipe it.
        e.wait = WaitKind::None;
        std::coroutine_handle<> leaf = e.leaf;
        ++resuming_;
        leaf.resume();
        --resuming_;
        // The vector may have grown while the routine ran; slots never move
        // backwards while resuming_ is set, so the index still holds.
        RoutineSlot& again = routines_[i];
        again.running = false;
        if (again.entry->done) again.dead = true;
    }
    sweepRoutines();
}

void World::sweepRoutines() {
    if (resuming_ > 0) return;  // indexes of running slots must not shift
    for (auto& s : routines_)
        if (s.dead && !s.running && s.root) {
            s.root.destroy();
            s.root = {};
        }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& s) { return s.dead && !s.running; }),
                    routines_.end());
}

// ---- scene ----

GameObject* World::FindRoot(const std::string& name) const {
    // Inactive roots count here, unlike in Find, which returns only objects active in the
    // hierarchy.
    for (auto& r : roots_)
        if (r->name == name && !r->destroying()) return r.get();
    return nullptr;
}

GameObject* World::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    // "Level/Board" looks for a root "Level" and then "Board" beneath it. Roots sharing a name are
    // tried in turn until one gives an active match.
    for (auto& r : roots_) {
        if (r->name != head || r->destroying()) continue;
        GameObject* g = slash == std::string::npos ? r.get() : r->Find(path.substr(slash + 1));
        if (g && g->activeInHierarchy()) return g;
    }
    return nullptr;
}

void World::LoadScene(const std::string& name) {
    // Only noted, for the end of the step; a second request before then replaces the first.
    pendingScene_ = name;
    scenePending_ = true;
}

bool World::LoadSceneNow(const std::string& name) {
    flushDestroys();
    // Modules hear of the unloading while the scene's objects still exist.
    for (auto* m : modules_) m->sceneUnloading();
    std::vector<GameObject*> doomed;
    for (auto& r : roots_)
        if (!r->persistent_) doomed.push_back(r.get());
    for (auto* g : doomed) { destroyLater(g); }
    flushDestroys();
    sweepRoutines();
    compactComponents();
    sceneName_ = name;
    // Without a builder the load counts as done, leaving just the persistent objects. If a builder
    // fails, the old scene is already gone.
    if (!sceneBuilder_) return true;
    bool ok = sceneBuilder_(name);
    if (!ok) log::err("scene ", name, " could not be built");
    return ok;
}

void World::pause(bool paused) {
    // A snapshot with life tokens, because OnApplicationPause may attach or destroy components.
    std::vector<std::pair<Component*, std::weak_ptr<char>>> list;
    for (auto* c : components_)
        if (c && c->awoken_) list.emplace_back(c, c->lifeToken());
    for (auto& [c, life] : list)
        if (!life.expired() && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    // An app in the background may be ended without a word: its progress goes to disk now.
    if (paused) Prefs::Save();
}

}  // namespace fr
