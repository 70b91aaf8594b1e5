// Component bases that register a static Instance. StaticInstance registers whoever is created last;
// Singleton keeps the first live one and removes a later duplicate's object; PersistentSingleton also
// keeps its object across scene loads. The registration clears when its component is destroyed, so a
// scene loaded again registers its new instance normally, and every fresh world starts empty.
// The registrations are per process: worlds one after another are fine, but while one world holds an
// instance a second live world's instance is refused loudly (an error line, and an assert in debug builds).
#pragma once

#include <cassert>
#include <string>
#include <typeinfo>

#include "platform/GameObject.h"
#include "platform/World.h"

namespace snackline {

template <class T>
class StaticInstance : public platform::Component {
public:
    static T* Instance() { return instance_; }

protected:
    static void SetInstance(T* t) { instance_ = t; }
    // Creation hook: registers this component.
    void Awake() override {
        if (!HeldByAnotherWorld()) instance_ = static_cast<T*>(this);
    }
    // True (and reported) when the registration belongs to a component of another live world.
    bool HeldByAnotherWorld() {
        if (!instance_ || &instance_->world() == &this->world()) return false;
        // Appended, not joined with +: GCC 12 takes the joined temporary for an overflow (-Warray-bounds)
        // once it inlines this into a small unit.
        std::string text = "A second live world registered an instance of ";
        text.append(typeid(T).name()).append("; the first world keeps it");
        this->world().log.Error(text);
        assert(!"one live world at a time registers instances");
        return true;
    }
    // Application-quit hook: unregisters, then removes the object.
    void OnApplicationQuit() override {
        instance_ = nullptr;
        world().Destroy(&gameObject());
    }
    void OnDestroy() override {
        if (instance_ == static_cast<T*>(this)) instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
};

template <class T>
class Singleton : public StaticInstance<T> {
protected:
    // A live instance already registered: this object removes itself and the registration stays.
    void Awake() override {
        if (this->HeldByAnotherWorld()) return;
        T* current = StaticInstance<T>::Instance();
        if (current && current != static_cast<T*>(this)) {
            duplicate_ = true;
            this->world().Destroy(&this->gameObject());
            return;
        }
        StaticInstance<T>::Awake();
    }
    // True for a duplicate that removed itself; derived creation hooks stop when it is set.
    bool isDuplicate() const { return duplicate_; }

private:
    bool duplicate_ = false;
};

template <class T>
class PersistentSingleton : public Singleton<T> {
protected:
    void Awake() override {
        Singleton<T>::Awake();
        if (!this->isDuplicate()) this->world().DontDestroyOnLoad(&this->gameObject());
    }
};

}  // namespace snackline
