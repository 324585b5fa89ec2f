// Wobble engine — the shared random source.
#pragma once

#include <cstdint>

namespace engine {

/// PCG32 (O'Neill's permuted congruential generator, XSH-RR output). Its sequence depends on
/// nothing but the seed, on every platform and compiler; integer ranges are derived here by
/// rejection instead of through std distributions, whose output differs between libraries.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1].
    float Value();

private:
    std::uint64_t _state = 0;
    std::uint64_t _increment = 0;
};

}  // namespace engine
