#include <gtest/gtest.h>

#include "engine/core/RoutineFramePool.h"

namespace engine::testing {
namespace {

// The pool deletes itself when retired; the tests hand it their frames back as routines would.
TEST(RoutineFramePool, RecyclesFramesOfAClassAndSendsLargeOnesToTheHeap) {
    auto* pool = new RoutineFramePool();
    void* first = RoutineFramePool::Allocate(200, pool);
    EXPECT_EQ(pool->Outstanding(), 1u);
    RoutineFramePool::Free(first);
    EXPECT_EQ(pool->Outstanding(), 0u);
    void* again = RoutineFramePool::Allocate(250, pool);
    EXPECT_EQ(again, first) << "a frame of the same size class reuses the freed block";

    void* large = RoutineFramePool::Allocate(64 * 1024, pool);
    EXPECT_EQ(pool->Outstanding(), 1u) << "larger than any class: from the heap";
    void* heap = RoutineFramePool::Allocate(100, nullptr);
    RoutineFramePool::Free(large);
    RoutineFramePool::Free(heap);
    RoutineFramePool::Free(again);
    pool->Retire();
}

TEST(RoutineFramePool, FramesOutlivingTheirPoolGoBackToTheHeap) {
    auto* pool = new RoutineFramePool();
    void* a = RoutineFramePool::Allocate(100, pool);
    void* b = RoutineFramePool::Allocate(1500, pool);
    pool->Retire();  // the owner goes first; the pool stays until its last frame returns
    EXPECT_EQ(pool->Outstanding(), 2u);
    void* fromHeap = RoutineFramePool::Allocate(100, pool);
    EXPECT_EQ(pool->Outstanding(), 2u) << "a retired pool lends nothing";
    RoutineFramePool::Free(fromHeap);
    RoutineFramePool::Free(a);
    RoutineFramePool::Free(b);  // the last: the pool deletes itself (AddressSanitizer checks)
}

}  // namespace
}  // namespace engine::testing
