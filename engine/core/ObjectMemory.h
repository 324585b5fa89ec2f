// Wobble engine — the memory an engine makes its scene objects and components in.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

/// Blocks for an engine's scene objects, transforms and components, carved from large chunks
/// one after another and kept, once freed, on a free list of their size for the next object of
/// that size. A level's thousands of objects then come from a few chunks, each one's parts side
/// by side in the order they were made, and its unload and the next load reuse the same blocks,
/// instead of costing the heap an allocation and a free each (and its coalescing of them all).
///
/// Every Object carries a small header saying where its block goes back to (Object's operator
/// new and delete): an engine's memory, or the heap for objects made by a plain `new`. Chunks
/// stay until the memory goes, which is after every object of its engine. Under AddressSanitizer
/// a freed block is poisoned until it is handed out again.
class ObjectMemory {
public:
    ObjectMemory() = default;
    ~ObjectMemory();
    ObjectMemory(const ObjectMemory&) = delete;
    ObjectMemory& operator=(const ObjectMemory&) = delete;

    /// Room for an object of `size` bytes, from this memory.
    void* Allocate(std::size_t size);
    /// Room for an object of `size` bytes, from the heap.
    static void* AllocateOnHeap(std::size_t size);
    /// Gives an object's room back to where it came from (either function above).
    static void Free(void* object);

private:
    struct alignas(16) Header {
        ObjectMemory* owner;  ///< null: the heap
        std::size_t sizeClass;
    };
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t GRAIN = sizeof(Header);
    static constexpr std::size_t SIZE_CLASSES = 64;  ///< blocks up to 1 KiB, header included
    static constexpr std::size_t CHUNK_BYTES = 64 * 1024;

    void Release(Header* block);

    FreeBlock* _free[SIZE_CLASSES] = {};
    std::vector<std::unique_ptr<std::byte[]>> _chunks;
    std::byte* _next = nullptr;  ///< the unused rest of the newest chunk
    std::byte* _end = nullptr;
};

}  // namespace engine
