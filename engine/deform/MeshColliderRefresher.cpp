// Wobble engine — keeps an interactive surface's physics mesh in step with its dents.
#include "engine/deform/MeshColliderRefresher.h"

#include "engine/core/SceneObject.h"
#include "engine/deform/InteractiveSurface.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

MeshCollider* MeshColliderRefresher::Collider() const {
    return Owner().GetComponent<MeshCollider>();
}

void MeshColliderRefresher::OnStart() {
    // A surface that made its mesh before this refresher existed is caught up here.
    if (const auto* surface = Owner().GetComponent<InteractiveSurface>())
        if (!surface->Positions().empty()) Rebuild(*surface);
}

void MeshColliderRefresher::Rebuild(const InteractiveSurface& surface) {
    MeshCollider* collider = Collider();
    if (!collider) collider = Owner().AddComponent<MeshCollider>();
    const auto& indices = surface.Indices();
    std::vector<int> triangles(indices.begin(), indices.end());
    collider->SetUpdateMargin(surface.Shape().maxDepth);
    collider->SetMesh(surface.Positions(), std::move(triangles));
    ++_refreshes;
}

void MeshColliderRefresher::Refresh(std::span<const std::uint32_t> indices,
                                    std::span<const glm::vec3> positions) {
    if (MeshCollider* collider = Collider()) {
        collider->UpdateVertices(indices, positions);
        ++_refreshes;
    }
}

void MeshColliderRefresher::Reflect(TypeBuilder<MeshColliderRefresher>& type) {
    type.State<&MeshColliderRefresher::_refreshes>("_refreshes");
}

}  // namespace engine
