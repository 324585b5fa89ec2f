// Wobble engine — moving the vertices of a built triangle mesh without rebuilding it.
#include <cmath>

#include "engine/physics/BulletTypes.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

bool PhysicsWorld::RefitMesh(ColliderProxy& proxy, std::span<const std::uint32_t> indices) {
    if (!proxy.shape || !proxy.object || !proxy.inWorld || indices.empty()) return true;
    if (proxy.collider->Shape() != ColliderShape::Mesh) return false;
    if (!proxy.shape->mesh) return false;
    BulletMesh& built = *proxy.shape->mesh;
    const std::vector<glm::vec3>& vertices =
        static_cast<const MeshCollider&>(*proxy.collider).Vertices();
    // Only a loose tree takes moved vertices; it was built for this very vertex count.
    if (!built.tree || built.builtVertices.size() != vertices.size() * 3) return false;
    const glm::vec3 scale = proxy.builtScale;
    for (const std::uint32_t i : indices) {
        if (i >= vertices.size()) continue;
        const glm::vec3 moved = vertices[i] * scale;
        const btScalar* origin = &built.builtVertices[3 * i];
        for (int axis = 0; axis < 3; ++axis)
            if (std::abs(moved[axis] - origin[axis]) > built.room) return false;
        btScalar* stored = &built.vertices[3 * i];
        stored[0] = moved.x;
        stored[1] = moved.y;
        stored[2] = moved.z;
    }
    // Every triangle's box in the tree, and the shape's box, already hold the room the vertices
    // moved in: nothing to refit, and ray casts and contacts read the triangles as they are now.
    return true;
}

}  // namespace engine
