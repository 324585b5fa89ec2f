// Wobble framework — shuffles, a seeded pick and the mirror pairing of a map's values.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

#include "engine/core/Assert.h"
#include "engine/core/Random.h"

namespace tz::vesk::framework::extensions {

/// The seeded operations use their own generator: engine::Random, PCG32 (XSH-RR output) seeded
/// with the sign-extended seed, whose integer ranges are drawn by rejection sampling of 32-bit
/// outputs. The sequence depends on the seed alone, on every platform, compiler and standard
/// library (std distributions would not). The unseeded shuffle draws from the shared source that
/// the caller passes (the engine's `GetRandom()`), so it changes what other users draw next.
class ListExtensions {
public:
    /// Single-cycle shuffle (Sattolo): every element leaves its place; two elements always swap.
    template <std::ranges::random_access_range List>
    static void Shuffle(List& list, engine::Random& shared) {
        auto n = static_cast<int>(std::ranges::size(list));
        while (n > 1) {
            n -= 1;
            const int k = shared.Range(0, n);
            Swap(list, k, n);
        }
    }

    /// Classic shuffle (Fisher-Yates) from a generator seeded with `seed`: the same seed and
    /// length always give the same arrangement; an element may stay in place.
    template <std::ranges::random_access_range List>
    static void Shuffle(List& list, int seed) {
        engine::Random random(SeedOf(seed));
        auto n = static_cast<int>(std::ranges::size(list));
        while (n > 1) {
            const int k = random.Range(0, n);
            n -= 1;
            Swap(list, k, n);
        }
    }

    /// The element at a position drawn from a generator seeded with `seed`; the same seed and
    /// length give the same position. The list must not be empty.
    template <std::ranges::random_access_range List>
    static decltype(auto) GetRandomItem(List& list, int seed) {
        WOBBLE_ASSERT(!std::ranges::empty(list), "GetRandomItem needs a non-empty list");
        engine::Random random(SeedOf(seed));
        const int k = random.Range(0, static_cast<int>(std::ranges::size(list)));
        return *(std::ranges::begin(list) + k);
    }

    /// A new map pairing the i-th key (in enumeration order) with the value of the mirror entry:
    /// A→1, B→2, C→3 gives A→3, B→2, C→1. The input is not changed.
    template <class Map>
    static Map DictReverse(const Map& dict) {
        std::vector<typename Map::key_type> keys;
        std::vector<typename Map::mapped_type> values;
        keys.reserve(dict.size());
        values.reserve(dict.size());
        for (const auto& [key, value] : dict) {
            keys.push_back(key);
            values.push_back(value);
        }
        std::reverse(values.begin(), values.end());
        Map result;
        for (std::size_t i = 0; i < keys.size(); ++i)
            result.emplace(std::move(keys[i]), std::move(values[i]));
        return result;
    }

private:
    static std::uint64_t SeedOf(int seed) {
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
    }

    template <class List>
    static void Swap(List& list, int i, int j) {
        auto first = std::ranges::begin(list);
        std::ranges::iter_swap(first + i, first + j);
    }
};

}  // namespace tz::vesk::framework::extensions
