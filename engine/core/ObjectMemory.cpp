// Wobble engine — the memory an engine makes its scene objects and components in.
#include "engine/core/ObjectMemory.h"

#include <new>

#include "engine/core/MemoryPoison.h"

namespace engine {

ObjectMemory::~ObjectMemory() {
    // The chunks go back unpoisoned: the heap may hand their bytes to anyone next.
    for (const auto& chunk : _chunks) UnpoisonMemory(chunk.get(), CHUNK_BYTES);
}

void* ObjectMemory::Allocate(std::size_t size) {
    const std::size_t sizeClass = (sizeof(Header) + size + GRAIN - 1) / GRAIN - 1;
    if (sizeClass >= SIZE_CLASSES) return AllocateOnHeap(size);
    const std::size_t bytes = (sizeClass + 1) * GRAIN;
    void* place;
    if (FreeBlock* block = _free[sizeClass]) {
        UnpoisonMemory(block, bytes);
        _free[sizeClass] = block->next;
        place = block;
    } else {
        if (static_cast<std::size_t>(_end - _next) < bytes) {
            // What is left of the chunk before stays unused: less than one large block.
            _chunks.emplace_back(new std::byte[CHUNK_BYTES]);
            _next = _chunks.back().get();
            _end = _next + CHUNK_BYTES;
        }
        place = _next;
        _next += bytes;
    }
    auto* header = new (place) Header{this, sizeClass};
    return header + 1;
}

void* ObjectMemory::AllocateOnHeap(std::size_t size) {
    auto* header = new (::operator new(sizeof(Header) + size)) Header{nullptr, 0};
    return header + 1;
}

void ObjectMemory::Free(void* object) {
    if (!object) return;
    Header* header = static_cast<Header*>(object) - 1;
    if (header->owner)
        header->owner->Release(header);
    else
        ::operator delete(header);
}

void ObjectMemory::Release(Header* block) {
    const std::size_t sizeClass = block->sizeClass;
    auto* freed = new (block) FreeBlock{_free[sizeClass]};
    _free[sizeClass] = freed;
    PoisonMemory(freed, (sizeClass + 1) * GRAIN);
}

}  // namespace engine
