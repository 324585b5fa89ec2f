// Wobble engine — one hit of a ray cast.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

class Collider;

/// The collider pointer is valid memory until the end of the frame (destruction is deferred);
/// keep a Ref<Collider> to hold on to it longer.
struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  ///< surface normal at the hit, facing the ray's origin side
    float distance = 0.0f;   ///< from the ray's origin along its direction
    Collider* collider = nullptr;
};

/// Whether ray casts hit trigger colliders.
enum class TriggerQuery : std::uint8_t { Ignore, Collide };

/// All 32 layers.
inline constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;

/// The bit of one layer in a layer mask; 0 for a layer outside 0..31.
constexpr std::uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? (1u << static_cast<unsigned>(layer)) : 0u;
}

}  // namespace engine
