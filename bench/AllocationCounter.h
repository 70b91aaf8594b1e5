// Counts heap allocations made while counting is on, by replacing the global operator new of the
// benchmark executable that includes this header (include it from exactly one file of an executable).
// To see where an allocation comes from, run under gdb with `break CountedAllocation`.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
bool gCounting = false;
uint64_t gAllocations = 0;
uint64_t gAllocatedBytes = 0;
}  // namespace

// Runs fn with counting on and returns the number of allocations it made (their bytes stay in
// gAllocatedBytes until the next count).
template <class Fn>
uint64_t CountAllocations(Fn&& fn) {
    gAllocations = gAllocatedBytes = 0;
    gCounting = true;
    fn();
    gCounting = false;
    return gAllocations;
}

// Out of line so that a debugger can stop on every allocation made while counting.
[[gnu::noinline]] void CountedAllocation(std::size_t bytes) {
    ++gAllocations;
    gAllocatedBytes += bytes;
    asm volatile("");
}

namespace {
void* Allocate(std::size_t n, std::size_t align = 0) {
    if (gCounting) CountedAllocation(n);
    if (n == 0) n = 1;
    void* p = nullptr;
    if (align > alignof(std::max_align_t)) {
        if (posix_memalign(&p, align, n) != 0) p = nullptr;
    } else {
        p = std::malloc(n);
    }
    return p;
}
void* AllocateOrThrow(std::size_t n, std::size_t align = 0) {
    void* p = Allocate(n, align);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new[](std::size_t n) {
    return AllocateOrThrow(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return AllocateOrThrow(n, static_cast<std::size_t>(a));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return Allocate(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
