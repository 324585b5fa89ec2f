// Wobble engine — the one registry that maps ids to live objects.
#include "engine/core/ObjectRegistry.h"

#include "engine/core/Assert.h"

namespace engine {

ObjectId ObjectRegistry::Register(Object* object) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back({});
    }
    Slot& slot = _slots[index];
    slot.object = object;
    ++_live;
    return {index, slot.generation};
}

void ObjectRegistry::Unregister(ObjectId id) {
    if (id.IsNull() || id.slot >= _slots.size()) return;
    Slot& slot = _slots[id.slot];
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    // Generation 0 is reserved for the null id, so wrap from the maximum to 1.
    slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
    _free.push_back(id.slot);
    --_live;
    ++_releases;
}

}  // namespace engine
