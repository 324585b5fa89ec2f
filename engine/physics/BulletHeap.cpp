// Wobble engine — the memory Bullet asks for, served from blocks kept for it.
#include "engine/physics/BulletHeap.h"

#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/MemoryPoison.h"

namespace engine::BulletHeap {
namespace {

constexpr std::size_t GRAIN = 16;  ///< block sizes are multiples of it, so blocks stay aligned
/// Bullet's objects, shapes, proxies and tree nodes are below this; its arrays grow past it.
constexpr std::size_t LARGEST_KEPT = 1024;
constexpr std::size_t CLASSES = LARGEST_KEPT / GRAIN;
/// A power of two, and slabs start at multiples of it: a freed block finds its slab's size from
/// its address alone (Bullet frees a level's proxies and tree nodes by the thousand).
constexpr std::size_t SLAB_BYTES = 16 * 1024;
static_assert(LARGEST_KEPT * 8 <= SLAB_BYTES, "a slab holds a few blocks of every size");
/// Slabs are cut from regions of this many, one system allocation each.
constexpr std::size_t REGION_SLABS = 64;
constexpr std::uint8_t NO_CLASS = 0xFF;
static_assert(CLASSES < NO_CLASS);
/// Bullet's aligned allocation asks its hook for the object, a pointer back to the block and
/// room to align (btAlignedAllocDefault), 16 bytes being the alignment of its objects.
constexpr std::size_t BULLET_ALIGNMENT = 16;
constexpr std::size_t BULLET_OVERHEAD = sizeof(void*) + BULLET_ALIGNMENT - 1;

struct FreeBlock {
    FreeBlock* next;
};

/// SLAB_BYTES-aligned room for REGION_SLABS slabs, handed to the lists one slab at a time.
struct Region {
    const char* first = nullptr;  ///< the first slab
    std::size_t used = 0;
    std::array<std::uint8_t, REGION_SLABS> sizeClass{};  ///< of each slab; NO_CLASS while unused
};

/// Bullet runs on the game thread, so the lock is all but never contended, and it is held for a
/// list push or pop. Taking a mutex and giving it back cost more than the push or pop; a flag
/// set and cleared atomically costs one exchange and one store.
class SpinLock {
public:
    void lock() {
        while (_held.test_and_set(std::memory_order_acquire))
            while (_held.test(std::memory_order_relaxed)) std::this_thread::yield();
    }
    void unlock() { _held.clear(std::memory_order_release); }

private:
    std::atomic_flag _held;
};

struct Heap {
    SpinLock lock;
    FreeBlock* free[CLASSES] = {};
    std::size_t freeCount[CLASSES] = {};
    std::vector<Region> regions;  ///< sorted by address, so a freed block finds its region quickly
    std::size_t filling = 0;      ///< the region new slabs come from (the latest)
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

/// A region with an unused slab, made when the latest is full. Called with the lock held.
Region* RoomForSlab(Heap& heap) {
    if (!heap.regions.empty() && heap.regions[heap.filling].used < REGION_SLABS)
        return &heap.regions[heap.filling];
    ++heap.counters.systemAllocations;
    // Over-allocated by a slab, so that the slabs can start at multiples of SLAB_BYTES. Only the
    // slabs handed out are ever touched.
    auto* memory = static_cast<char*>(heap.allocate(REGION_SLABS * SLAB_BYTES + SLAB_BYTES));
    if (!memory) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned = (address + SLAB_BYTES - 1) & ~std::uintptr_t{SLAB_BYTES - 1};
    Region region;
    region.first = memory + (aligned - address);
    region.sizeClass.fill(NO_CLASS);
    const auto at = std::upper_bound(heap.regions.begin(), heap.regions.end(), region.first,
                                     [](const char* p, const Region& r) { return p < r.first; });
    heap.filling = static_cast<std::size_t>(at - heap.regions.begin());
    heap.regions.insert(at, region);
    return &heap.regions[heap.filling];
}

/// Adds a slab of blocks to the list of `sizeClass`. Called with the lock held.
bool Grow(Heap& heap, std::size_t sizeClass) {
    Region* region = RoomForSlab(heap);
    if (!region) return false;
    const std::size_t blockBytes = BlockBytes(sizeClass);
    const std::size_t blocks = SLAB_BYTES / blockBytes;
    char* memory = const_cast<char*>(region->first) + region->used * SLAB_BYTES;
    region->sizeClass[region->used++] = static_cast<std::uint8_t>(sizeClass);
    // Pushed from the end, so blocks are handed out in address order.
    for (std::size_t i = blocks; i-- > 0;) Push(heap, sizeClass, memory + i * blockBytes);
    return true;
}

/// The size class of the slab `memory` lies in; NO_CLASS for memory of the system heap.
std::uint8_t ClassOfBlock(const Heap& heap, const void* memory) {
    const auto* p = static_cast<const char*>(memory);
    auto at = std::upper_bound(heap.regions.begin(), heap.regions.end(), p,
                               [](const char* q, const Region& r) { return q < r.first; });
    if (at == heap.regions.begin()) return NO_CLASS;
    --at;
    const auto slab = static_cast<std::size_t>(p - at->first) / SLAB_BYTES;
    return slab < REGION_SLABS ? at->sizeClass[slab] : NO_CLASS;
}

void* Allocate(std::size_t size) {
    Heap& heap = TheHeap();
    const std::size_t sizeClass = ClassOf(size);
    std::unique_lock lock(heap.lock);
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
    std::unique_lock lock(heap.lock);
    if (const std::uint8_t sizeClass = ClassOfBlock(heap, memory); sizeClass != NO_CLASS) {
        Push(heap, sizeClass, memory);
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
            const std::lock_guard lock(heap.lock);
            heap.regions.reserve(16);  // 16 MiB of slabs before the list itself must grow
        }
        btAlignedAllocSetCustom(Allocate, Release);
    });
}

void Reserve(std::size_t objectSize, std::size_t count) {
    Heap& heap = TheHeap();
    const std::size_t sizeClass = ClassOf(objectSize + BULLET_OVERHEAD);
    if (sizeClass >= CLASSES) return;
    const std::lock_guard lock(heap.lock);
    while (heap.freeCount[sizeClass] < count)
        if (!Grow(heap, sizeClass)) return;
}

Counters Read() {
    Heap& heap = TheHeap();
    const std::lock_guard lock(heap.lock);
    return heap.counters;
}

void SetSystemAllocator(void* (*allocate)(std::size_t), void (*release)(void*)) {
    Heap& heap = TheHeap();
    const std::lock_guard lock(heap.lock);
    heap.allocate = allocate ? allocate : std::malloc;
    heap.release = release ? release : std::free;
}

}  // namespace engine::BulletHeap
