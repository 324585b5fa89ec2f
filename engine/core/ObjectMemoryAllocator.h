// Wobble engine — a standard allocator over an engine's object memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/core/ObjectMemory.h"

namespace engine {

/// Lets a list an object carries (a scene object's components) live in its engine's
/// ObjectMemory: a level's thousands of such lists then come from the memory's chunks beside
/// the objects, and an unload's blocks serve the next load, instead of a heap allocation and a
/// free each. Lists longer than the memory's largest block go to the heap, as objects do.
///
/// The owner may also lend a room of its own for a few elements (inside the object, so that a
/// walk over many objects' lists reads no block beside each object): a request that fits it
/// while it is free is served there. The room must outlive the list; an allocator copied for
/// another list (a copy of the container) gets no room.
template <class T>
class ObjectMemoryAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::false_type;
    using propagate_on_container_swap = std::false_type;

    explicit ObjectMemoryAllocator(ObjectMemory& memory) noexcept : _memory(&memory) {}
    /// `room` holds `roomCount` elements' worth of suitably aligned bytes.
    ObjectMemoryAllocator(ObjectMemory& memory, void* room, std::uint32_t roomCount) noexcept
        : _memory(&memory), _room(static_cast<T*>(room)), _roomCount(roomCount) {}
    template <class U>
    // NOLINTNEXTLINE(google-explicit-constructor): converts like std::allocator's
    ObjectMemoryAllocator(const ObjectMemoryAllocator<U>& other) noexcept
        : _memory(other._memory) {}

    ObjectMemoryAllocator select_on_container_copy_construction() const noexcept {
        return ObjectMemoryAllocator(*_memory);
    }

    T* allocate(std::size_t count) {
        if (_room && !_roomTaken && count <= _roomCount) {
            _roomTaken = true;
            return _room;
        }
        return static_cast<T*>(_memory->Allocate(count * sizeof(T)));
    }
    void deallocate(T* place, std::size_t) noexcept {
        if (place && place == _room) {
            _roomTaken = false;
            return;
        }
        ObjectMemory::Free(place);
    }

    /// Equal allocators free each other's blocks: both draw on the same memory, and a room is
    /// recognised by its address, so the list that holds it gives it back to its own allocator.
    friend bool operator==(const ObjectMemoryAllocator& a, const ObjectMemoryAllocator& b) {
        return a._memory == b._memory && a._room == b._room;
    }

private:
    template <class U>
    friend class ObjectMemoryAllocator;

    ObjectMemory* _memory;
    T* _room = nullptr;
    std::uint32_t _roomCount = 0;
    bool _roomTaken = false;
};

}  // namespace engine
