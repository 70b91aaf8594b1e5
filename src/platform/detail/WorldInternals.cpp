// Component lifecycle: waking, enabling and disabling as objects change, Start, Update and LateUpdate.
#include "platform/detail/WorldInternals.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace platform::detail {

WorldInternals& WorldInternals::Of(World& world) {
    return *world.internals_;
}

void WorldInternals::WakePending() {
    // Wake in creation order; components added while waking are woken in the same pass.
    for (size_t i = 0; i < pendingWake.size(); ++i) {
        Component* c = pendingWake[i];
        if (c && !c->destroyed_) Wake(*c);
    }
    pendingWake.clear();
}

void WorldInternals::ComponentAdded(Component& c) {
    if (buildDepth > 0)
        pendingWake.push_back(&c);
    else
        Wake(c);
}

void WorldInternals::Wake(Component& c) {
    if (c.awoken_ || !c.gameObject().activeInHierarchy()) return;
    c.awoken_ = true;
    c.Awake();
    if (c.enabled_ && !c.destroyed_ && c.gameObject().activeInHierarchy()) RunEnable(c);
}

void WorldInternals::RunEnable(Component& c) {
    if (c.enabledHookRan_ || c.destroyed_) return;
    c.enabledHookRan_ = true;
    c.OnEnable();
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        pendingStart.push_back(&c);
    }
}

void WorldInternals::RunDisable(Component& c) {
    if (!c.enabledHookRan_) return;
    c.enabledHookRan_ = false;
    c.OnDisable();
}

void WorldInternals::ComponentEnabledChanged(Component& c, bool enabled) {
    if (!c.awoken_ || !c.gameObject().activeInHierarchy()) return;
    if (enabled)
        RunEnable(c);
    else
        RunDisable(c);
}

void WorldInternals::ActiveChanged(GameObject& go, bool active) {
    // Index loop: a hook may add components to this object. One that shows or hides the object ends
    // this pass: the nested change has told the remaining components.
    for (size_t i = 0; i < go.components_.size() && go.activeInHierarchy() == active; ++i) {
        Component& c = *go.components_[i];
        if (c.destroyed_) continue;
        if (active) {
            if (!c.awoken_) {
                if (buildDepth == 0) Wake(c);
            } else if (c.enabled_) {
                RunEnable(c);
            }
        } else {
            RunDisable(c);
        }
    }
}

void WorldInternals::OnReparented(GameObject& go) {
    Transform* parent = go.transform().parent();
    Scene* scene = go.scene_;
    auto& roots = scene->roots_;
    auto it = std::find(roots.begin(), roots.end(), &go);
    if (parent) {
        if (it != roots.end()) roots.erase(it);
        SetScene(go, parent->gameObject().scene());
        go.UpdateActiveInHierarchy(parent->gameObject().activeInHierarchy());
    } else {
        if (it == roots.end()) roots.push_back(&go);
        go.UpdateActiveInHierarchy(true);
    }
}

void WorldInternals::SetScene(GameObject& go, Scene* scene) {
    go.scene_ = scene;
    for (Transform* c : go.transform().children()) SetScene(c->gameObject(), scene);
}

void WorldInternals::RunStarts() {
    if (pendingStart.empty()) return;
    std::vector<Component*> batch;
    batch.swap(pendingStart);
    for (Component* c : batch) {
        if (!c) continue;
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_) continue;
        if (!c->isActiveAndEnabled()) continue;  // queued again when enabled
        c->started_ = true;
        c->Start();
        if (!c->inUpdateList_) {
            c->inUpdateList_ = true;
            updateList.push_back(c);
            lateList.push_back(c);
        }
    }
}

// An entry whose component needs no such call (it ran the base one) is cleared, and the list is tidied at
// the end of the frame.
template <bool Late>
void WorldInternals::RunPass(std::vector<Component*>& list) {
    const size_t count = list.size();
    if (count == 0) return;
    Component* const* items = list.data();
    const size_t last = count - 1;
    for (size_t i = 0; i < count; ++i) {
        // A long list (a chain of items, each with its behaviour) is all over the heap: the component is
        // asked for well ahead, and its object (whose first lines hold the transform) once the component
        // asked for earlier has arrived. Near the end the last entry is asked for again; a cleared entry
        // (null) is asked for harmlessly, as a prefetch never faults. The list does not change while the
        // pass runs.
        __builtin_prefetch(items[std::min(i + 16, last)]);
        if (const Component* near = items[std::min(i + 8, last)]) {
            const char* object = reinterpret_cast<const char*>(&near->gameObject());
            __builtin_prefetch(object);
            __builtin_prefetch(object + 64);
        }
        Component* c = items[i];
        if (!c || !c->isActiveAndEnabled() || c->destroyed()) continue;
        if constexpr (Late) {
            c->LateUpdate();
            if (c->noLateUpdate_) {
                list[i] = nullptr;
                updateListDirty = true;
            }
        } else {
            c->Update();
            if (c->noUpdate_) {
                list[i] = nullptr;
                updateListDirty = true;
            }
        }
    }
}

void WorldInternals::RunUpdates(bool late) {
    if (late)
        RunPass<true>(lateList);
    else
        RunPass<false>(updateList);
}

}  // namespace platform::detail
