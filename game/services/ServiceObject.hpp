#pragma once
// How the long-lived service components keep their object across scene
// loads, and how a duplicate brought by a reloaded scene goes away.
// Surviving is for a root object that holds nothing but service components
// (and their players): marking any other object would keep the scene's
// controllers alive next to the reloaded copies, so such an object is
// rebuilt with the scene instead, and a duplicate on it removes only itself.
namespace fr {
class Component;
}

namespace game {

// Marker of the service components (Bridge, ShowAds, ServiceControl, Tamblocrossinstall).
class ServiceComponent {
public:
    virtual ~ServiceComponent() = default;
};

namespace serviceobject {

// True when the object was marked to survive scene loads.
bool Persist(fr::Component* self, const char* name);
// Destroys the duplicate's object, or only the component when the object holds other things.
void DestroyDuplicate(fr::Component* self);

}  // namespace serviceobject
}  // namespace game
