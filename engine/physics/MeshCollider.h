// Wobble engine — a static triangle mesh collider for track surfaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A triangle mesh in local space: `Vertices()` and three indices per triangle. Meant for
/// static surfaces: on an object with a rigid body it does not take part in the body's dynamics
/// (it still reports as a static collider of that object would).
class MeshCollider final : public Collider {
public:
    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<int>& Triangles() const { return _triangles; }
    /// Replaces the mesh. Indices out of range and an incomplete last triangle are dropped when
    /// the shape is built (with a warning).
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles);

    /// Fills the mesh with a flat ribbon of `width` along `centre` (local points, at least two),
    /// whose sides lie along `side` (a local direction, normally +x). Two triangles per segment,
    /// facing +y when the ribbon runs along +z with side +x.
    void SetStrip(std::span<const glm::vec3> centre, float width,
                  const glm::vec3& side = {1.0f, 0.0f, 0.0f});

    /// Moves vertex `indices[k]` to `positions[k]` (local space). Within the room the shape was
    /// built with (`UpdateMargin()` on every axis from where each vertex was then) the physics
    /// mesh changes in place, at the cost of the copy: ray casts and contacts meet the new shape
    /// at once. A vertex beyond its room, or a mesh built without room, makes the shape rebuild
    /// before the next physics step instead. Indices past the end are skipped. Main thread only.
    void UpdateVertices(std::span<const std::uint32_t> indices,
                        std::span<const glm::vec3> positions);
    /// How far (local units, on each axis) a vertex may move from where the shape was built and
    /// still be updated in place. The physics mesh is then built looser: each triangle's box is
    /// grown by it, so queries look at a few more triangles. 0 suits a mesh that never moves.
    float UpdateMargin() const { return _updateMargin; }
    void SetUpdateMargin(float margin);

    ColliderShape Shape() const override { return ColliderShape::Mesh; }
    static void Reflect(TypeBuilder<MeshCollider>& type);

private:
    std::vector<glm::vec3> _vertices;
    std::vector<int> _triangles;
    float _updateMargin = 0.0f;
};

}  // namespace engine
