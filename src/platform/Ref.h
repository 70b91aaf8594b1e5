// Checked handles to engine objects. Every GameObject and Component owns a LifeBlock; a Ref shares
// the block, so after the object goes away (end of the frame it was destroyed in) the Ref reads as null
// instead of dangling. Single-threaded by design: the counts are plain integers.
#pragma once

#include <cstdint>
#include <utility>

namespace platform {

struct LifeBlock {
    uint32_t refs = 1;  // the owner holds one reference
    bool alive = true;
};

// Shared liveness flag without the pointer; used by sequences, tweens and timers to check their owner.
class LifeRef {
public:
    LifeRef() = default;
    explicit LifeRef(LifeBlock* block) : block_(block) {
        if (block_) ++block_->refs;
    }
    LifeRef(const LifeRef& o) : LifeRef(o.block_) {}
    LifeRef(LifeRef&& o) noexcept : block_(std::exchange(o.block_, nullptr)) {}
    LifeRef& operator=(LifeRef o) noexcept {
        std::swap(block_, o.block_);
        return *this;
    }
    ~LifeRef() { Release(block_); }

    bool Alive() const { return block_ && block_->alive; }
    bool SameAs(const LifeRef& o) const { return block_ == o.block_; }
    LifeBlock* block() const { return block_; }

    static void Release(LifeBlock* b) {
        if (b && --b->refs == 0) delete b;
    }

private:
    LifeBlock* block_ = nullptr;
};

// A handle to an object of type T that reads as null once the object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* ptr) : ptr_(ptr), life_(ptr ? ptr->lifeBlock() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& o) : ptr_(o.GetUnchecked()), life_(o.life()) {}

    T* Get() const { return life_.Alive() ? ptr_ : nullptr; }
    T* GetUnchecked() const { return ptr_; }
    const LifeRef& life() const { return life_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }

private:
    T* ptr_ = nullptr;
    LifeRef life_;
};

}  // namespace platform
