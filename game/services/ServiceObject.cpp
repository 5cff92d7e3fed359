/*
 * Applies one test, a root object holding only services and their players, to choose between
 * keeping or destroying a whole object and touching just one component.
 */
#include "game/services/ServiceObject.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/video/VideoPlayer.hpp"

namespace game::serviceobject {

namespace {
bool servicesOnly(const fr::GameObject* go) {
    for (auto& c : go->components()) {
        fr::Component* p = c.get();
        // ServiceComponent is not derived from fr::Component, so this is a cross-cast between
        // polymorphic bases; a new service class must inherit the marker to pass.
        if (!dynamic_cast<ServiceComponent*>(p) && !dynamic_cast<fr::VideoPlayer*>(p) && !dynamic_cast<fr::AudioSource*>(p))
            return false;
    }
    return true;
}
}  // namespace

bool Persist(fr::Component* self, const char* name) {
    fr::GameObject* go = self->gameObject();
    if (go->parentObject() || !servicesOnly(go)) {
        fr::log::info(name, ": ", go->path(), " holds more than services; it is rebuilt with the scene");
        return false;
    }
    go->DontDestroyOnLoad();
    return true;
}

void DestroyDuplicate(fr::Component* self) {
    fr::GameObject* go = self->gameObject();
    if (!go->parentObject() && servicesOnly(go)) fr::Destroy(go);
    else fr::Destroy(self);
}

}  // namespace game::serviceobject
