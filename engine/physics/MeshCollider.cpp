// Wobble engine — a static triangle mesh collider for track surfaces.
#include "engine/physics/MeshCollider.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> triangles) {
    _vertices = std::move(vertices);
    _triangles = std::move(triangles);
    MarkShapeChanged();
}

void MeshCollider::UpdateVertices(std::span<const std::uint32_t> indices,
                                  std::span<const glm::vec3> positions) {
    // Only the pairs present in both spans are applied; surplus entries in the longer one are
    // ignored.
    const std::size_t count = std::min(indices.size(), positions.size());
    for (std::size_t k = 0; k < count; ++k)
        if (indices[k] < _vertices.size()) _vertices[indices[k]] = positions[k];
    // The vertices must be stored first: the refit reads the new positions back from this collider
    // and gets only the indices from here.
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetEngine()))
        physics->MeshVerticesMoved(*this, indices.first(count));
}

void MeshCollider::SetUpdateMargin(float margin) {
    // A negative margin becomes 0, and an unchanged one returns early to spare a rebuild. A new
    // value needs one, because the tree's boxes were grown by the old margin.
    margin = std::max(margin, 0.0f);
    if (margin == _updateMargin) return;
    _updateMargin = margin;
    MarkShapeChanged();
}

void MeshCollider::SetStrip(std::span<const glm::vec3> centre, float width, const glm::vec3& side) {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
    // With fewer than two points both lists stay empty, so the call clears any earlier mesh and no
    // shape gets built.
    if (centre.size() >= 2) {
        // Normalizing lets `width` alone set the ribbon's breadth; `side` must not be zero.
        const glm::vec3 halfSide = 0.5f * width * glm::normalize(side);
        vertices.reserve(centre.size() * 2);
        for (const glm::vec3& p : centre) {
            vertices.push_back(p - halfSide);
            vertices.push_back(p + halfSide);
        }
        // Point i owns vertices 2i and 2i + 1, so neighbouring segments share an edge: i = 1 gives
        // triangles (2, 4, 3) and (3, 4, 5).
        for (int i = 0; i + 1 < static_cast<int>(centre.size()); ++i) {
            const int l0 = 2 * i, r0 = 2 * i + 1, l1 = 2 * i + 2, r1 = 2 * i + 3;
            // Wound so that the face normal is side × forward (up for +x along +z).
            triangles.insert(triangles.end(), {l0, l1, r0, r0, l1, r1});
        }
    }
    SetMesh(std::move(vertices), std::move(triangles));
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& type) {
    type.Base<Collider>()
        .Field<&MeshCollider::_vertices>("_vertices")
        .Field<&MeshCollider::_triangles>("_triangles")
        .Field<&MeshCollider::_updateMargin>("_updateMargin");
}

}  // namespace engine
