// Wobble engine — moving the vertices of a built triangle mesh without rebuilding it.
#include <algorithm>

#include "engine/physics/BulletTypes.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

bool PhysicsWorld::RefitMesh(ColliderProxy& proxy, std::span<const std::uint32_t> indices) {
    if (!proxy.shape || !proxy.object || !proxy.inWorld || indices.empty()) return true;
    if (proxy.collider->Shape() != ColliderShape::Mesh) return false;
    const auto& collider = static_cast<const MeshCollider&>(*proxy.collider);
    BulletShape& built = *proxy.shape;
    auto* shape = dynamic_cast<btBvhTriangleMeshShape*>(built.shape.get());
    const std::vector<glm::vec3>& vertices = collider.Vertices();
    if (!shape || built.meshVertices.size() != vertices.size() * 3) return false;

    const glm::vec3 scale = proxy.builtScale;
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    for (const std::uint32_t i : indices) {
        if (i >= vertices.size()) continue;
        btScalar* stored = &built.meshVertices[3 * i];
        const btVector3 before(stored[0], stored[1], stored[2]);
        const btVector3 after = ToBullet(vertices[i] * scale);
        // The tree cannot describe a vertex outside the box it was quantised over.
        for (int axis = 0; axis < 3; ++axis)
            if (after[axis] < built.meshRoomMin[axis] || after[axis] > built.meshRoomMax[axis])
                return false;
        low.setMin(before);
        low.setMin(after);
        high.setMax(before);
        high.setMax(after);
        stored[0] = after.x();
        stored[1] = after.y();
        stored[2] = after.z();
    }
    if (low.x() > high.x()) return true;
    // Refits every node whose box meets the moved vertices' old or new places: the triangles
    // that hold a moved vertex all do.
    shape->partialRefitTree(low, high);
    bullet->world.updateSingleAabb(proxy.object->object.get());
    return true;
}

}  // namespace engine
