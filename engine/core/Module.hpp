#pragma once
// An engine service that takes part in the frame loop (input, physics,
// tweens, rendering, audio). Modules never know about the game.

namespace fr {

class GameObject;
class Component;

class Module {
public:
    virtual ~Module() = default;
    virtual void beginFrame() {}          // before physics and Update: input
    virtual void fixedStep(float dt) {}   // after every FixedUpdate pass
    virtual void update(float dt) {}      // after Update and routines
    virtual void lateUpdate(float dt) {}  // after LateUpdate
    virtual void render() {}
    virtual void endFrame() {}
    virtual void componentAdded(Component*) {}
    virtual void componentRemoved(Component*) {}  // destroyed: forget it
    virtual void activeChanged(Component*, bool active) {}
    virtual void sceneUnloading() {}
};

}  // namespace fr
