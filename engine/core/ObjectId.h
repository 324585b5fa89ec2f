// Wobble engine — identity of a scene object or component: registry slot plus generation.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace engine {

/// A slot in the object registry and the generation the slot had when the object was registered.
/// A destroyed object's slot gets a new generation, so every id that named it goes stale; the
/// all-zero id is the null id and never resolves.
struct ObjectId {
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;

    constexpr bool IsNull() const { return generation == 0; }
    constexpr auto operator<=>(const ObjectId&) const = default;
};

/// The hash of an id as an unsigned `Word`. A 64-bit word holds both halves unchanged; a narrower
/// one (size_t on wasm32 and 32-bit ARM) takes the top bits of the 64-bit id times an odd
/// constant, so ids that differ only in their generation still hash apart. The arithmetic is
/// done in 64 bits whatever the word, which keeps every shift and product defined.
template <class Word>
constexpr Word HashObjectId(const ObjectId& id) noexcept {
    static_assert(std::is_unsigned_v<Word>, "a hash is an unsigned word");
    const std::uint64_t bits = (std::uint64_t{id.generation} << 32) | id.slot;
    if constexpr (sizeof(Word) >= sizeof(std::uint64_t)) {
        return static_cast<Word>(bits);
    } else {
        constexpr unsigned WORD_BITS = 8 * sizeof(Word);
        return static_cast<Word>((bits * 0x9E3779B97F4A7C15ULL) >> (64 - WORD_BITS));
    }
}

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    std::size_t operator()(const engine::ObjectId& id) const noexcept {
        return engine::HashObjectId<std::size_t>(id);
    }
};
