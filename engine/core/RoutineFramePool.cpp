// Wobble engine — recycled memory for the frames of routines.
#include "engine/core/RoutineFramePool.h"

#include <new>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace engine {

// Classes 0 to 4 (64 to 1,024 bytes) start with PREPARED blocks each; class 5 starts empty with a
// _made count of 0, and Take fills it on demand. Each list's capacity stays at least its _made
// count, which Give relies on.
RoutineFramePool::RoutineFramePool() {
    for (std::size_t c = 0; c < CLASSES; ++c) {
        _free[c].reserve(PREPARED);
        if (ClassSize(c) > 1024) continue;
        for (std::size_t i = 0; i < PREPARED; ++i) {
            auto* block = static_cast<Header*>(::operator new(sizeof(Header) + ClassSize(c)));
            block->pool = this;
            block->sizeClass = c;
            _free[c].push_back(block);
        }
        _made[c] = PREPARED;
    }
}

RoutineFramePool::~RoutineFramePool() = default;

// Must be the owner's last use of the pool, because it may delete itself here. Otherwise the Give
// that brings _outstanding to zero deletes it.
void RoutineFramePool::Retire() {
    for (auto& blocks : _free) {
        for (Header* block : blocks) ::operator delete(block);
        blocks.clear();
    }
    _retired = true;
    if (_outstanding == 0) delete this;
}

// Finds the smallest class that fits: 200 bytes skips 64 and 128 and gives class 2 (256), while
// 2,049 gives CLASSES.
std::size_t RoutineFramePool::ClassOf(std::size_t size) {
    std::size_t c = 0;
    while (c < CLASSES && ClassSize(c) < size) ++c;
    return c;  // CLASSES when it fits no class
}

void* RoutineFramePool::Take(std::size_t sizeClass) {
    Header* block;
    auto& blocks = _free[sizeClass];
    if (!blocks.empty()) {
        block = blocks.back();
        blocks.pop_back();
    } else {
        block = static_cast<Header*>(::operator new(sizeof(Header) + ClassSize(sizeClass)));
        block->pool = this;
        block->sizeClass = sizeClass;
        // Room for every block of the class to come back without the list growing then.
        blocks.reserve(++_made[sizeClass]);
    }
    ++_outstanding;
    // The frame starts right after its header, whose alignment makes its size a multiple of
    // max_align_t, so the frame is aligned too.
    return block + 1;
}

void RoutineFramePool::Give(Header* block) noexcept {
    --_outstanding;
    if (_retired) {
        ::operator delete(block);
        // No member may be touched after this, hence the return that follows.
        if (_outstanding == 0) delete this;
        return;
    }
    // Take reserved a place for this block when it was made, so the push does not allocate inside
    // a noexcept function.
    _free[block->sizeClass].push_back(block);
}

void* RoutineFramePool::Allocate(std::size_t size, RoutineFramePool* pool) {
    if (pool && !pool->_retired) {
        const std::size_t c = ClassOf(size);
        if (c < CLASSES) return pool->Take(c);
    }
    // Reached with no pool, a retired pool or an oversized frame. The null pool in the header
    // tells Free to hand the block straight to the heap.
    auto* block = static_cast<Header*>(::operator new(sizeof(Header) + size));
    block->pool = nullptr;
    block->sizeClass = CLASSES;
    return block + 1;
}

void RoutineFramePool::Free(void* frame) noexcept {
    if (!frame) return;
    // Steps back over the header, so `frame` must be a pointer that Allocate returned.
    Header* block = static_cast<Header*>(frame) - 1;
    if (block->pool)
        block->pool->Give(block);
    else
        ::operator delete(block);
}

namespace routine_detail {

RoutineFramePool* FramePoolOf(const Component& component) {
    return &component.GetEngine().GetScheduler().FramePool();
}

void* AllocateFrame(std::size_t size, RoutineFramePool* pool) {
    return RoutineFramePool::Allocate(size, pool);
}

void FreeFrame(void* frame) noexcept {
    RoutineFramePool::Free(frame);
}

}  // namespace routine_detail

}  // namespace engine
