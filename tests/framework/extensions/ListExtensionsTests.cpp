// Shuffles, the seeded pick and DictReverse.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "framework/extensions/ListExtensions.h"

namespace tz::vesk::framework::extensions::testing {
namespace {

std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST(ListExtensions, TheSharedShuffleIsASingleCycle) {
    engine::Random shared(42);
    for (int n : {0, 1}) {
        std::vector<int> list = Iota(n);
        ListExtensions::Shuffle(list, shared);
        EXPECT_EQ(list, Iota(n));
    }
    for (int round = 0; round < 20; ++round) {
        std::vector<int> pair{7, 9};
        ListExtensions::Shuffle(pair, shared);
        EXPECT_EQ(pair, (std::vector<int>{9, 7}));
    }
    for (int round = 0; round < 200; ++round) {
        const int n = 2 + round % 9;
        std::vector<int> list = Iota(n);
        ListExtensions::Shuffle(list, shared);
        // Following the permutation from 0 must visit every element before coming back.
        int length = 0;
        int at = 0;
        do {
            at = list[static_cast<std::size_t>(at)];
            ++length;
        } while (at != 0 && length <= n);
        EXPECT_EQ(length, n) << "round " << round;
    }
}

TEST(ListExtensions, SeededShufflesAndPicksAreReproducible) {
    std::vector<std::string> first{"a", "b", "c", "d", "e", "f", "g", "h"};
    std::vector<std::string> second = first;
    ListExtensions::Shuffle(first, 1234);
    ListExtensions::Shuffle(second, 1234);
    EXPECT_EQ(first, second);

    // The sequence is fixed by the seed alone (PCG32 with rejection-sampled ranges), so these
    // arrangements hold on every platform and standard library.
    std::vector<int> pinned = Iota(8);
    ListExtensions::Shuffle(pinned, 7);
    EXPECT_EQ(pinned, (std::vector<int>{4, 7, 5, 0, 1, 3, 2, 6}));
    std::vector<int> negativeSeed = Iota(8);
    ListExtensions::Shuffle(negativeSeed, -7);
    EXPECT_EQ(negativeSeed, (std::vector<int>{6, 2, 7, 3, 1, 4, 5, 0}));

    // Different lists of the same length move their elements the same way.
    std::vector<int> letters(8);
    std::vector<int> numbers = Iota(8);
    for (int i = 0; i < 8; ++i) letters[static_cast<std::size_t>(i)] = 100 + i;
    ListExtensions::Shuffle(letters, 99);
    ListExtensions::Shuffle(numbers, 99);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(letters[i] - 100, numbers[i]);

    const std::vector<int> list = Iota(50);
    const std::vector<int> other = Iota(50);
    const struct {
        int seed;
        int expected;
    } picks[] = {{0, 8}, {1, 49}, {-1, 43}, {123456, 4}};
    for (const auto& p : picks) {
        EXPECT_EQ(ListExtensions::GetRandomItem(list, p.seed), p.expected);
        EXPECT_EQ(ListExtensions::GetRandomItem(other, p.seed), p.expected);
    }
    const std::vector<int> single{5};
    EXPECT_EQ(ListExtensions::GetRandomItem(single, 3), 5);
}

TEST(ListExtensions, DictReversePairsKeysWithTheMirrorValues) {
    using Map = std::map<std::string, int>;
    const struct {
        Map input;
        Map expected;
    } cases[] = {
        {{}, {}},
        {{{"A", 1}}, {{"A", 1}}},
        {{{"A", 1}, {"B", 2}, {"C", 3}}, {{"A", 3}, {"B", 2}, {"C", 1}}},
        {{{"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}}, {{"A", 4}, {"B", 3}, {"C", 2}, {"D", 1}}},
    };
    for (const auto& c : cases) {
        const Map before = c.input;
        EXPECT_EQ(ListExtensions::DictReverse(c.input), c.expected);
        EXPECT_EQ(c.input, before);
    }
}

}  // namespace
}  // namespace tz::vesk::framework::extensions::testing
