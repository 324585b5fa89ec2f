// Wobble engine — the memory Bullet asks for, served from blocks kept for it.
#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "engine/core/MemoryPoison.h"

namespace engine::BulletHeap {
namespace {

constexpr std::size_t GRAIN = 16;  ///< block sizes are multiples of it, so blocks stay aligned
/// Bullet's objects, shapes, proxies and tree nodes are below this; its arrays grow past it.
constexpr std::size_t LARGEST_KEPT = 1024;
constexpr std::size_t CLASSES = LARGEST_KEPT / GRAIN;
constexpr std::size_t SLAB_BYTES = 16 * 1024;
constexpr std::size_t MIN_SLAB_BLOCKS = 8;
/// Bullet's aligned allocation asks its hook for the object, a pointer back to the block and
/// room to align (btAlignedAllocDefault), 16 bytes being the alignment of its objects.
constexpr std::size_t BULLET_ALIGNMENT = 16;
constexpr std::size_t BULLET_OVERHEAD = sizeof(void*) + BULLET_ALIGNMENT - 1;

struct FreeBlock {
    FreeBlock* next;
};

/// A run of blocks of one size, from one system allocation.
struct Slab {
    const char* begin;
    const char* end;
    std::size_t sizeClass;
};

struct Heap {
    std::mutex mutex;
    FreeBlock* free[CLASSES] = {};
    std::size_t freeCount[CLASSES] = {};
    std::vector<Slab> slabs;  ///< sorted by address, so a freed block finds its slab quickly
    void* (*allocate)(std::size_t) = std::malloc;
    void (*release)(void*) = std::free;
    Counters counters;
};

/// Made on first use and never destroyed: Bullet may free memory from static destructors that
/// run after any heap object of this file would be gone.
Heap& TheHeap() {
    static Heap* heap = new Heap;
    return *heap;
}

std::size_t ClassOf(std::size_t size) {
    return size == 0 ? 0 : (size - 1) / GRAIN;
}

std::size_t BlockBytes(std::size_t sizeClass) {
    return (sizeClass + 1) * GRAIN;
}

void Push(Heap& heap, std::size_t sizeClass, void* memory) {
    auto* block = static_cast<FreeBlock*>(memory);
    block->next = heap.free[sizeClass];
    heap.free[sizeClass] = block;
    ++heap.freeCount[sizeClass];
    PoisonMemory(block, BlockBytes(sizeClass));
}

/// Adds a slab of blocks to the list of `sizeClass`. Called with the lock held.
bool Grow(Heap& heap, std::size_t sizeClass) {
    const std::size_t blockBytes = BlockBytes(sizeClass);
    const std::size_t blocks = std::max(SLAB_BYTES / blockBytes, MIN_SLAB_BLOCKS);
    ++heap.counters.systemAllocations;
    auto* memory = static_cast<char*>(heap.allocate(blocks * blockBytes));
    if (!memory) return false;
    const Slab slab{memory, memory + blocks * blockBytes, sizeClass};
    const auto at = std::upper_bound(heap.slabs.begin(), heap.slabs.end(), slab.begin,
                                     [](const char* p, const Slab& s) { return p < s.begin; });
    heap.slabs.insert(at, slab);
    // Pushed from the end, so blocks are handed out in address order.
    for (std::size_t i = blocks; i-- > 0;) Push(heap, sizeClass, memory + i * blockBytes);
    return true;
}

const Slab* SlabOf(const Heap& heap, const void* memory) {
    const auto* p = static_cast<const char*>(memory);
    auto at = std::upper_bound(heap.slabs.begin(), heap.slabs.end(), p,
                               [](const char* q, const Slab& s) { return q < s.begin; });
    if (at == heap.slabs.begin()) return nullptr;
    --at;
    return p < at->end ? &*at : nullptr;
}

void* Allocate(std::size_t size) {
    Heap& heap = TheHeap();
    const std::size_t sizeClass = ClassOf(size);
    std::unique_lock lock(heap.mutex);
    ++heap.counters.requests;
    if (sizeClass >= CLASSES) {
        ++heap.counters.systemAllocations;
        auto* allocate = heap.allocate;
        lock.unlock();
        return allocate(size);
    }
    if (!heap.free[sizeClass] && !Grow(heap, sizeClass)) return nullptr;
    FreeBlock* block = heap.free[sizeClass];
    UnpoisonMemory(block, BlockBytes(sizeClass));
    heap.free[sizeClass] = block->next;
    --heap.freeCount[sizeClass];
    return block;
}

void Release(void* memory) {
    if (!memory) return;
    Heap& heap = TheHeap();
    std::unique_lock lock(heap.mutex);
    if (const Slab* slab = SlabOf(heap, memory)) {
        Push(heap, slab->sizeClass, memory);
        return;
    }
    // A large block, or one Bullet took before the heap was installed.
    auto* release = heap.release;
    lock.unlock();
    release(memory);
}

}  // namespace

void Install() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        Heap& heap = TheHeap();
        {
            const std::lock_guard lock(heap.mutex);
            heap.slabs.reserve(1024);  // 16 MiB of slabs before the list itself must grow
        }
        btAlignedAllocSetCustom(Allocate, Release);
    });
}

void Reserve(std::size_t objectSize, std::size_t count) {
    Heap& heap = TheHeap();
    const std::size_t sizeClass = ClassOf(objectSize + BULLET_OVERHEAD);
    if (sizeClass >= CLASSES) return;
    const std::lock_guard lock(heap.mutex);
    while (heap.freeCount[sizeClass] < count)
        if (!Grow(heap, sizeClass)) return;
}

Counters Read() {
    Heap& heap = TheHeap();
    const std::lock_guard lock(heap.mutex);
    return heap.counters;
}

void SetSystemAllocator(void* (*allocate)(std::size_t), void (*release)(void*)) {
    Heap& heap = TheHeap();
    const std::lock_guard lock(heap.mutex);
    heap.allocate = allocate ? allocate : std::malloc;
    heap.release = release ? release : std::free;
}

}  // namespace engine::BulletHeap
