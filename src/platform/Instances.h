// The components of one world that are reached by type rather than through a handle: the game's
// long-lived services and the one-per-scene managers behind its T::Instance() accessors. Each world holds
// its own registry, so two worlds side by side never see each other's components.
// A lookup is an index into a short array: every registered type gets a slot number, the same in every
// world, the first time it is used (the numbering is the only state shared between worlds, and it holds
// no component).
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

class Component;

class InstanceRegistry {
public:
    // The component registered for T, or null.
    template <class T>
    T* Get() const {
        const size_t slot = Slot<T>();
        return slot < slots_.size() ? static_cast<T*>(slots_[slot]) : nullptr;
    }
    // Registers c for T, replacing the one registered before (null clears).
    template <class T>
    void Set(T* c) {
        const size_t slot = Slot<T>();
        if (slot >= slots_.size()) slots_.resize(slot + 1, nullptr);
        slots_[slot] = c;
    }
    // Clears T's registration when it is c (a component that goes unregisters only itself).
    template <class T>
    void Clear(const T* c) {
        if (Get<T>() == c) Set<T>(nullptr);
    }

private:
    static size_t NextSlot() {
        static size_t next = 0;
        return next++;
    }
    template <class T>
    static size_t Slot() {
        static const size_t slot = NextSlot();
        return slot;
    }

    std::vector<Component*> slots_;
};

}  // namespace platform
