// Base of every behaviour attached to a scene object. The world calls the lifecycle hooks in the
// frame order: Awake and OnEnable at creation, Start before the first Update, Update, LateUpdate,
// contact and pointer callbacks, OnDisable, OnDestroy at the end of the frame it was destroyed in.
#pragma once

#include <functional>
#include <string>

#include "platform/Ref.h"
#include "platform/Sequence.h"

namespace platform {

namespace detail {
struct WorldInternals;
}

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;
class Collider2D;
struct Collision2D;
struct PointerEventData;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject& gameObject() const { return *owner_; }
    // Defined in GameObject.h: the hottest calls of every Update, so inline.
    inline Transform& transform() const;
    inline World& world() const;
    bool enabled() const { return enabled_; }
    // Enabling runs OnEnable (and, later, Start if it never ran); disabling runs OnDisable.
    void SetEnabled(bool on);
    inline bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;

    // Runs a sequence owned by this component's object: it stops for good when the object goes.
    // The body runs at once up to its first wait; the result can be awaited or stopped.
    SequenceHandle StartSequence(Sequence seq);

    // Calls fn after delay game seconds (and then every rate seconds when rate > 0), until cancelled
    // by name or until this component's object goes.
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    LifeBlock* lifeBlock() const { return life_; }
    LifeRef lifeRef() const { return LifeRef(life_); }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // The app gained or lost the player's focus (World::SetApplicationFocus).
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    // The app is sent to the background or comes back (World::SetApplicationPause): a browser tab hidden
    // or its page put away, a window minimised. A paused app may never run again: keep what must last.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // The player asked to go back (World::RequestBack): true when this component took the request.
    virtual bool OnBackRequested() { return false; }
    // Who is asked first: components with a higher number (what covers the screen, such as a full-screen
    // ad) before the rest, which are asked in the order of their objects.
    virtual int BackPriority() const { return 0; }

    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collision& /*collision*/) {}

    // 2D bodies (Physics2D): called on the components of the collider's own object.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

    virtual void OnPointerDown(PointerEventData& /*e*/) {}
    virtual void OnPointerUp(PointerEventData& /*e*/) {}
    virtual void OnPointerClick(PointerEventData& /*e*/) {}
    virtual void OnBeginDrag(PointerEventData& /*e*/) {}
    virtual void OnDrag(PointerEventData& /*e*/) {}
    virtual void OnEndDrag(PointerEventData& /*e*/) {}
    // True when this component takes pointer events (the UI hit test looks for such components).
    virtual bool ReceivesPointer() const { return false; }
    // True when this component wants drags: a drag that begins on a child (a button on a page strip)
    // goes to the nearest such component up the parent chain, while a press alone still clicks the child.
    virtual bool HandlesDrag() const { return false; }

private:
    friend class World;
    friend struct detail::WorldInternals;
    friend class GameObject;
    GameObject* owner_ = nullptr;
    LifeBlock* life_ = new LifeBlock();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool enabledHookRan_ = false;  // OnEnable ran without a matching OnDisable
    bool noUpdate_ = false;        // the base Update ran: this component needs no per-frame call
    bool noLateUpdate_ = false;
    bool inUpdateList_ = false;
};

}  // namespace platform
