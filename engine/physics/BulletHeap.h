// Wobble engine — the memory Bullet asks for, served from blocks kept for it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// Bullet's heap. Bullet takes all of its memory through one process-wide hook, and in a running
/// level most of what it asks for is small and short-lived: broadphase tree nodes as leaves move
/// between its trees, proxies as objects leave and re-enter the world, the objects and shapes of
/// a collider that is rebuilt. This heap keeps the blocks Bullet gives back, in one list per
/// size, and hands them out again, so those requests make no system allocation. A request that
/// no kept block fits (larger than a kilobyte: Bullet's growing arrays) goes to the system heap,
/// and so does a size whose list is empty: the heap then grows that list by a slab of blocks,
/// cut from a region of slabs it takes from the system heap a megabyte at a time.
///
/// Kept blocks are never given back to the system heap: what the heap holds is Bullet's highest
/// use so far in the process. Blocks Bullet took before the heap was installed go back to the
/// system heap when Bullet frees them. Every function is safe to call from any thread.
///
/// Built with AddressSanitizer, a kept block is poisoned while it is free, so a use after free
/// of a Bullet object is still reported until the block is handed out again.
namespace BulletHeap {

struct Counters {
    /// Allocations Bullet asked for since the heap was installed.
    std::uint64_t requests = 0;
    /// Calls the heap made to the system allocator (for large requests, and for room to grow a
    /// list: a region of many slabs at a time).
    std::uint64_t systemAllocations = 0;
};

/// Makes the heap Bullet's allocator. The first physics system does it; later calls do nothing.
void Install();

/// Keeps at least `count` free blocks that fit a Bullet object of `objectSize` bytes (as Bullet
/// allocates it, 16-byte aligned), so that many can be made without a system allocation.
void Reserve(std::size_t objectSize, std::size_t count);

Counters Read();

/// Where the heap takes memory from and returns it to: malloc and free unless set. The pair
/// must be compatible with malloc and free (blocks made before a change are released with the
/// new function). A benchmark passes counting functions to see the system allocations.
void SetSystemAllocator(void* (*allocate)(std::size_t), void (*release)(void*));

}  // namespace BulletHeap
}  // namespace engine
