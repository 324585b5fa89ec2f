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

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _free;
    std::size_t _live = 0;
};

}  // namespace engine
