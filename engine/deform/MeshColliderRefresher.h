// Wobble engine — keeps an interactive surface's physics mesh in step with its dents.
#pragma once

#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class InteractiveSurface;
class MeshCollider;

/// Gives the MeshCollider of its object (added if missing) the interactive surface's mesh when
/// the surface makes it, and moves the changed vertices at every commit, refitting the physics
/// mesh in place: the jelly's ray and its body meet the dented shape from the next physics step
/// on. The collider is built with room for the surface's deepest dent, so commits never rebuild
/// it. Other colliders on the object are left alone. Without a surface it does nothing.
class MeshColliderRefresher final : public Component {
public:
    /// Hands the surface's whole mesh to the collider.
    void Rebuild(const InteractiveSurface& surface);
    /// Moves vertex `indices[k]` of the collider to `positions[k]`.
    void Refresh(std::span<const std::uint32_t> indices, std::span<const glm::vec3> positions);

    MeshCollider* Collider() const;
    int Refreshes() const { return _refreshes; }

    static void Reflect(TypeBuilder<MeshColliderRefresher>& type);

protected:
    void OnStart() override;

private:
    int _refreshes = 0;
};

}  // namespace engine
