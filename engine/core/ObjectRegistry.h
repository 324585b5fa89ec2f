// Wobble engine — the one registry that maps ids to live objects.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ObjectId.h"

namespace engine {

class Object;

/// Slot + generation table. Resolving is an index and a compare, so a Ref costs about as much
/// as a pointer to follow. Single-threaded, like everything that touches scene objects.
class ObjectRegistry {
public:
    /// Inline, so following a Ref (which every component does many times a frame) costs no call.
    static ObjectRegistry& Instance() {
        static ObjectRegistry registry;
        return registry;
    }

    ObjectId Register(Object* object);
    /// Bumps the slot's generation and puts the slot back on the free list.
    void Unregister(ObjectId id);
    Object* Resolve(ObjectId id) const {
        if (id.slot >= _slots.size()) return nullptr;
        const Slot& slot = _slots[id.slot];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    std::size_t LiveCount() const { return _live; }
    /// How many times an object has gone stale so far. While it reads the same, every id that
    /// resolved still resolves to the same object, so a cache of resolved pointers (an event
    /// bus keeps one) checks this one number instead of resolving each id again. Static, so
    /// that reading it is one load, without the check that the registry has been built.
    static std::uint64_t ReleaseCount() { return _releases; }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::size_t _live = 0;
    static inline std::uint64_t _releases = 0;
};

}  // namespace engine
