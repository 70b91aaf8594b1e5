// A scene object: name, tag, active flag, a transform and the components that give it behaviour.
// Objects are created and owned by the World, grouped by scene; children go with their parent.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Transform.h"

namespace platform {

namespace detail {
struct WorldInternals;
}

class World;
class Scene;

class GameObject {
    // First, so that what every Update and every move reads (the world, the flags, the first fields of
    // the transform) shares the object's first two cache lines (the names come after).
    World& world_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    Transform transform_;

public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Shows or hides the object and its children; components get OnEnable/OnDisable as it changes.
    void SetActive(bool active);
    bool CompareTag(const std::string& t) const { return tag == t; }
    // True from Destroy() on; the object stays present until the end of the frame.
    bool destroyPending() const { return destroyPending_; }

    // Adds a component. Its Awake/OnEnable run at once, or, inside a build scope (a scene builder or a
    // template being instantiated), once the whole tree is built.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (Transform* child : transform_.children())
            child->gameObject().GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    LifeBlock* lifeBlock() const { return life_; }
    LifeRef lifeRef() const { return LifeRef(life_); }
    // Serial number in creation order; stable for the object's life, used for deterministic ordering.
    uint64_t serial() const { return serial_; }

private:
    friend class World;
    friend struct detail::WorldInternals;
    void Attach(std::unique_ptr<Component> c);
    void UpdateActiveInHierarchy(bool parentActive);

    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    LifeBlock* life_ = new LifeBlock();
    uint64_t serial_ = 0;
    size_t registryIndex_ = 0;
};

inline Transform& Component::transform() const {
    return owner_->transform();
}
inline World& Component::world() const {
    return owner_->world();
}
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace platform
