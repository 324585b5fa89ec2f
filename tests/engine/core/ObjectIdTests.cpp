// Wobble engine — the id hash on every word size a platform may have.
#include "engine/core/ObjectId.h"

#include <cstdint>
#include <set>

#include <gtest/gtest.h>

namespace engine::testing {
namespace {

// The hash must be defined and useful where size_t has 32 bits; these instantiate it there
// whatever this machine's size_t is.
static_assert(HashObjectId<std::uint32_t>(ObjectId{7, 1}) !=
              HashObjectId<std::uint32_t>(ObjectId{7, 2}));
static_assert(HashObjectId<std::uint64_t>(ObjectId{7, 2}) == ((std::uint64_t{2} << 32) | 7));

constexpr std::uint32_t kSide = 64;

// How many of the ids with slots 0..63 and generations 1..64 get a hash of their own.
template <class Word>
std::size_t DistinctHashes() {
    std::set<Word> hashes;
    for (std::uint32_t slot = 0; slot < kSide; ++slot)
        for (std::uint32_t generation = 1; generation <= kSide; ++generation)
            hashes.insert(HashObjectId<Word>(ObjectId{slot, generation}));
    return hashes.size();
}

TEST(ObjectIdHash, IdsHashApartOnEveryWordSize) {
    constexpr std::size_t ids = kSide * kSide;
    EXPECT_EQ(DistinctHashes<std::uint64_t>(), ids);
    EXPECT_EQ(DistinctHashes<std::uint32_t>(), ids);
    EXPECT_EQ(std::hash<ObjectId>{}(ObjectId{3, 4}), HashObjectId<std::size_t>(ObjectId{3, 4}));
}

}  // namespace
}  // namespace engine::testing
