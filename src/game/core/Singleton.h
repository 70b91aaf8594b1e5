// The base of the components the game reaches through T::Instance(): the long-lived services, built once
// at start-up and kept across scene loads (AddServices), and the managers of one scene. Awake registers
// the component in its own world (the latest one registered answers); the registration clears when it is
// destroyed or the app quits. Instance() answers in the world whose code is running
// (platform::World::Current), so each of two worlds side by side finds its own, and a fresh world starts
// empty.
#pragma once

#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

template <class T>
class StaticInstance : public platform::Component {
public:
    // The one registered in the running world, or null.
    static T* Instance() {
        const platform::World* world = platform::World::Current();
        return world ? world->instances.Get<T>() : nullptr;
    }

protected:
    // Creation hook: registers this component.
    void Awake() override { world().instances.Set(static_cast<T*>(this)); }
    // Application-quit hook: unregisters, then removes the object.
    void OnApplicationQuit() override {
        world().instances.Clear(static_cast<T*>(this));
        world().Destroy(&gameObject());
    }
    void OnDestroy() override { world().instances.Clear(static_cast<T*>(this)); }
};

}  // namespace snackline
