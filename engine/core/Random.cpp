// Wobble engine — the shared random source.
#include "engine/core/Random.h"

namespace engine {

void Random::Seed(std::uint64_t seed) {
    _state = 0;
    // The increment is forced odd because the generator reaches its full period of 2^64 states
    // only with an odd one.
    _increment = (seed << 1u) | 1u;
    NextU32();
    _state += seed;
    NextU32();
}

std::uint32_t Random::NextU32() {
    const std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _increment;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a left shift by 32, undefined for a 32-bit value, into a shift by 0 when the
    // rotation is 0.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) -
                                                 static_cast<std::int64_t>(minInclusive));
    // Reject the top values that would bias the modulo.
    const std::uint32_t threshold = (0u - span) % span;
    // For a span of 6 the threshold is 4: draws 0 to 3 are repeated, and the remaining 4294967292
    // values split evenly into six.
    std::uint32_t r;
    do {
        r = NextU32();
    } while (r < threshold);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % span);
}

float Random::Value() {
    // 24 random bits over [0, 2^24], so both ends are reachable.
    return static_cast<float>(NextU32() >> 8) / static_cast<float>(0xFFFFFF);
}

float Random::Range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

}  // namespace engine
