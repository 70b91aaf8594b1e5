// Engine side of a World: the lifecycle lists of its components (waking, Start, Update and LateUpdate,
// pending destruction), the hooks objects and components call as they change (component added,
// enabled, object shown or hidden, reparented), and the scheduler. Only engine sources include this;
// game code never needs it.
#pragma once

#include <vector>

#include "platform/detail/Scheduler.h"

namespace platform {

class Component;
class GameObject;
class Scene;
class World;

namespace detail {

struct WorldInternals {
    explicit WorldInternals(World& world) : scheduler(world) {}
    // The internals of the world an object or component lives in.
    static WorldInternals& Of(World& world);

    // Hooks: a component was attached, enabled or disabled; an object was shown, hidden or reparented.
    void ComponentAdded(Component& c);
    void ComponentEnabledChanged(Component& c, bool enabled);
    void ActiveChanged(GameObject& go, bool active);
    void OnReparented(GameObject& go);

    void Wake(Component& c);
    void RunEnable(Component& c);
    void RunDisable(Component& c);
    void RunStarts();            // frame step 2
    void RunUpdates(bool late);  // frame steps 3 and 7
    template <bool Late>
    void RunPass(std::vector<Component*>& list);  // one pass over the update or the late-update list
    void WakePending();                           // the outermost build scope closed
    // Forgets destroyed components in the per-frame lists (dead tells which).
    template <class Dead>
    void ForgetComponents(Dead dead, bool withPendingDestroy);
    static void SetScene(GameObject& go, Scene* scene);

    Scheduler scheduler;
    std::vector<GameObject*> pendingDestroy;
    std::vector<Component*> pendingComponentDestroy;
    std::vector<Component*> pendingWake;
    std::vector<Component*> pendingStart;
    std::vector<Component*> updateList, lateList;
    bool updateListDirty = false;
    int buildDepth = 0;
};

template <class Dead>
void WorldInternals::ForgetComponents(Dead dead, bool withPendingDestroy) {
    for (auto* list : {&updateList, &lateList, &pendingStart, &pendingWake}) std::erase_if(*list, dead);
    if (withPendingDestroy) std::erase_if(pendingComponentDestroy, dead);
}

}  // namespace detail
}  // namespace platform
