// Wobble engine tests — the heap that serves Bullet's memory.
#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/BulletHeap.h"

namespace engine {
namespace {

class BulletHeapTest : public ::testing::Test {
protected:
    BulletHeapTest() { BulletHeap::Install(); }
    static std::uint64_t SystemAllocations() { return BulletHeap::Read().systemAllocations; }
};

TEST_F(BulletHeapTest, ABlockGivenBackServesTheNextRequestOfItsSizeWithoutTheSystem) {
    void* first = btAlignedAlloc(48, 16);
    btAlignedFree(first);
    const BulletHeap::Counters before = BulletHeap::Read();
    void* again = btAlignedAlloc(48, 16);
    EXPECT_EQ(again, first);
    EXPECT_EQ(BulletHeap::Read().requests, before.requests + 1);
    EXPECT_EQ(SystemAllocations(), before.systemAllocations);
    btAlignedFree(again);
}

TEST_F(BulletHeapTest, ReservedBlocksServeThatManyObjectsWithoutTheSystem) {
    constexpr std::size_t COUNT = 500;  // more than one slab of this size holds
    BulletHeap::Reserve(200, COUNT);
    const std::uint64_t before = SystemAllocations();
    std::vector<void*> objects;
    for (std::size_t i = 0; i < COUNT; ++i) {
        objects.push_back(btAlignedAlloc(200, 16));
        ASSERT_NE(objects.back(), nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(objects.back()) % 16, 0u);
    }
    EXPECT_EQ(SystemAllocations(), before);
    for (void* object : objects) btAlignedFree(object);
}

TEST_F(BulletHeapTest, BlocksOfOneSizeDoNotOverlapAndKeepWhatIsWrittenInThem) {
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 100; ++i) {
        auto* block = static_cast<unsigned char*>(btAlignedAlloc(100, 16));
        for (int b = 0; b < 100; ++b) block[b] = static_cast<unsigned char>(i);
        blocks.push_back(block);
    }
    for (int i = 0; i < 100; ++i)
        for (int b = 0; b < 100; ++b) ASSERT_EQ(blocks[i][b], static_cast<unsigned char>(i));
    for (unsigned char* block : blocks) btAlignedFree(block);
}

TEST_F(BulletHeapTest, BlocksFreedInAnyOrderServeTheirOwnSizeAgainBeyondOneSystemAllocation) {
    // Over two megabytes in three sizes, made interleaved so their slabs alternate, then freed
    // from the end: each freed block must go back to the list of its own size, wherever its
    // slab lies.
    const std::size_t sizes[] = {48, 200, 700};
    constexpr std::size_t PER_SIZE = 2500;
    std::vector<std::pair<std::size_t, void*>> made;
    for (std::size_t i = 0; i < PER_SIZE; ++i)
        for (std::size_t size : sizes) made.emplace_back(size, btAlignedAlloc(size, 16));
    for (auto it = made.rbegin(); it != made.rend(); ++it) btAlignedFree(it->second);

    const std::uint64_t before = SystemAllocations();
    std::vector<std::pair<std::size_t, unsigned char*>> again;
    for (std::size_t i = 0; i < PER_SIZE; ++i)
        for (std::size_t size : sizes) {
            auto* block = static_cast<unsigned char*>(btAlignedAlloc(size, 16));
            ASSERT_NE(block, nullptr);
            for (std::size_t b = 0; b < size; ++b) block[b] = static_cast<unsigned char>(size);
            again.emplace_back(size, block);
        }
    EXPECT_EQ(SystemAllocations(), before);
    // A block handed to two sizes at once would have had its bytes overwritten by the other.
    for (const auto& [size, block] : again)
        for (std::size_t b = 0; b < size; ++b)
            ASSERT_EQ(block[b], static_cast<unsigned char>(size)) << "a block of " << size;
    for (const auto& [size, block] : again) btAlignedFree(block);
}

TEST_F(BulletHeapTest, ALargeRequestGoesToTheSystemEveryTime) {
    for (int round = 0; round < 2; ++round) {
        const std::uint64_t before = SystemAllocations();
        void* array = btAlignedAlloc(64 * 1024, 16);
        ASSERT_NE(array, nullptr);
        EXPECT_EQ(SystemAllocations(), before + 1);
        btAlignedFree(array);
    }
}

}  // namespace
}  // namespace engine
