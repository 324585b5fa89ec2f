// The memory an engine makes its objects in: blocks big enough for what they hold, reused once
// freed, and objects made on the heap and in an engine side by side going back where they came
// from.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ObjectMemory.h"
#include "engine/core/ObjectMemoryAllocator.h"

namespace engine::testing {
namespace {

TEST(ObjectMemory, ABlockHoldsItsWholeSizeAndComesBackForTheNextOfItsSize) {
    // Sizes at and around the block grain, and one past the largest block (from the heap).
    for (const std::size_t size :
         {std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{17}, std::size_t{100},
          std::size_t{1000}, std::size_t{1008}, std::size_t{1009}, std::size_t{5000}}) {
        SCOPED_TRACE(size);
        ObjectMemory memory;
        std::array<void*, 3> blocks{};
        for (void*& block : blocks) block = memory.Allocate(size);
        // Filled to the last byte: a block too small would write over its neighbour's record of
        // where it goes back to, and freeing the neighbour would go astray.
        for (void* block : blocks) std::memset(block, 0xA5, size);
        ObjectMemory::Free(blocks[1]);
        ObjectMemory::Free(blocks[2]);
        void* again = memory.Allocate(size);
        if (size <= 1008) {
            EXPECT_EQ(again, blocks[2]) << "the last block freed is the first reused";
        }
        std::memset(again, 0x5A, size);
        EXPECT_EQ(static_cast<unsigned char*>(blocks[0])[size - 1], 0xA5);
        ObjectMemory::Free(again);
        ObjectMemory::Free(blocks[0]);
    }
}

class Sample final : public Component {
public:
    std::array<char, 200> payload{};
};

TEST(ObjectMemory, ComponentsMadeOnTheHeapAndInAnEngineGoBackWhereTheyCameFrom) {
    RegisterType<Sample>("ObjectMemorySample");
    const TypeInfo& type = *TypeOf<Sample>();
    std::vector<std::unique_ptr<Component>> loose;
    {
        Engine engine;
        for (int round = 0; round < 3; ++round) {
            // The heap's among the engine's, destroyed in another order than they were made.
            loose.push_back(type.Create());
            loose.push_back(std::make_unique<Sample>());
            SceneObject& object = engine.CreateObject("Holder");
            for (int i = 0; i < 4; ++i) object.AddComponent<Sample>()->payload.fill('x');
            engine.Destroy(object);
            engine.Tick(0.02f);
            loose.erase(loose.begin());
        }
        EXPECT_TRUE(engine.RootObjects().empty());
    }
    // The heap's outlive the engine and its memory.
    for (auto& component : loose) static_cast<Sample&>(*component).payload.fill('y');
    loose.clear();
}

TEST(ObjectMemory, AComponentListGrowingPastTheLargestBlockKeepsEveryComponentInOrder) {
    RegisterType<Sample>("ObjectMemorySample");
    Engine engine;
    SceneObject& object = engine.CreateObject("Holder");
    // The list moves from block to block as it grows, and past 1 KiB to the heap.
    std::vector<Sample*> added;
    for (int i = 0; i < 300; ++i) {
        added.push_back(object.AddComponent<Sample>());
        added.back()->payload.fill(static_cast<char>(i));
    }
    const auto& components = object.Components();
    ASSERT_EQ(components.size(), added.size() + 1);  // the transform first
    for (std::size_t i = 0; i < added.size(); ++i) {
        ASSERT_EQ(components[i + 1].get(), added[i]);
        EXPECT_EQ(added[i]->payload.back(), static_cast<char>(i));
    }
    engine.Destroy(object);
    engine.Tick(0.02f);
    // A new object's list comes from the memory again.
    SceneObject& next = engine.CreateObject("Next");
    next.AddComponent<Sample>();
    EXPECT_EQ(next.Components().size(), 2u);
}

TEST(ObjectMemory, AListInItsOwnersRoomMovesOutAsItGrowsAndACopyNeverSharesTheRoom) {
    using List = std::vector<int, ObjectMemoryAllocator<int>>;
    ObjectMemory memory;
    alignas(int) std::byte room[4 * sizeof(int)];
    List list(ObjectMemoryAllocator<int>(memory, room, 4));
    list.reserve(4);
    EXPECT_EQ(static_cast<void*>(list.data()), static_cast<void*>(room));
    for (int i = 0; i < 4; ++i) list.push_back(i);

    // A copy writing into the room would overwrite the original's elements.
    List copy(list);
    EXPECT_NE(static_cast<void*>(copy.data()), static_cast<void*>(room));
    copy[0] = 99;
    EXPECT_EQ(list[0], 0);

    for (int i = 4; i < 40; ++i) list.push_back(i);
    EXPECT_NE(static_cast<void*>(list.data()), static_cast<void*>(room));
    for (int i = 0; i < 40; ++i) ASSERT_EQ(list[static_cast<std::size_t>(i)], i);
}

}  // namespace
}  // namespace engine::testing
