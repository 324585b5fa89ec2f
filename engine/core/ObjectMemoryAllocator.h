// Wobble engine — a standard allocator over an engine's object memory.
#pragma once

#include <cstddef>

#include "engine/core/ObjectMemory.h"

namespace engine {

/// Lets a list an object carries (a scene object's components) live in its engine's
/// ObjectMemory: a level's thousands of such lists then come from the memory's chunks beside
/// the objects, and an unload's blocks serve the next load, instead of a heap allocation and a
/// free each. Lists longer than the memory's largest block go to the heap, as objects do.
template <class T>
class ObjectMemoryAllocator {
public:
    using value_type = T;

    explicit ObjectMemoryAllocator(ObjectMemory& memory) noexcept : _memory(&memory) {}
    template <class U>
    // NOLINTNEXTLINE(google-explicit-constructor): converts like std::allocator's
    ObjectMemoryAllocator(const ObjectMemoryAllocator<U>& other) noexcept
        : _memory(other._memory) {}

    T* allocate(std::size_t count) { return static_cast<T*>(_memory->Allocate(count * sizeof(T))); }
    void deallocate(T* place, std::size_t) noexcept { ObjectMemory::Free(place); }

    friend bool operator==(const ObjectMemoryAllocator& a, const ObjectMemoryAllocator& b) {
        return a._memory == b._memory;
    }

private:
    template <class U>
    friend class ObjectMemoryAllocator;

    ObjectMemory* _memory;
};

}  // namespace engine
