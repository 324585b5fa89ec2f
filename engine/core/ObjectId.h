// Wobble engine — identity of a scene object or component: registry slot plus generation.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>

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

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    std::size_t operator()(const engine::ObjectId& id) const noexcept {
        return (static_cast<std::size_t>(id.generation) << 32) ^ id.slot;
    }
};
