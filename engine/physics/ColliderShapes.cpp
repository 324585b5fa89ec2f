// Wobble engine — collider shapes built as Bullet collision shapes.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletTypes.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// Turns a collider's local dimensions and a world scale into a Bullet shape held by a BulletShape
// record. BuildShape picks the builder by Shape(). Box, sphere and capsule sizes are raised to at
// least MIN_EXTENT, while a mesh without a usable triangle gives null. The scale is baked into the
// dimensions, and the collider's centre and trigger flag play no part here.
constexpr float MIN_EXTENT = 1e-4f;
// Upper limit for a box's margin. A box whose smallest half extent is below 0.08 gets half of that
// extent instead, such as 0.01 for 0.02.
constexpr float DEFAULT_MARGIN = 0.04f;

/// A triangle mesh shape built on a tree it is handed, whose box is given rather than measured.
class LooseTriangleMeshShape final : public btBvhTriangleMeshShape {
public:
    LooseTriangleMeshShape(btStridingMeshInterface* mesh, const btVector3& low,
                           const btVector3& high)
        : btBvhTriangleMeshShape(mesh, true, false) {
        m_localAabbMin = low;
        m_localAabbMax = high;
    }
};

/// Makes a shape of type T: on the heap when `place` is null, else in the place of `place`, a
/// shape of exactly type T that is destroyed first. Re-making a shape in place gives the very
/// shape a fresh build would (same dimensions, same margin) while every pointer to it (the
/// body, a compound, the broadphase) stays valid, and allocates nothing.
template <class T, class... Args>
T* Emplace(btCollisionShape* place, Args... args) {
    if (!place) return new T(args...);
    static_cast<T*>(place)->~T();
    return new (place) T(args...);
}

btCollisionShape* MakeBox(btCollisionShape* place, const BoxCollider& box, const glm::vec3& scale) {
    const glm::vec3 half = glm::max(0.5f * glm::abs(box.Size() * scale), glm::vec3(MIN_EXTENT));
    auto* shape = Emplace<btBoxShape>(place, ToBullet(half));
    // Bullet keeps the margin inside the box; thin track surfaces need a thinner one.
    shape->setMargin(std::min(DEFAULT_MARGIN, 0.5f * std::min({half.x, half.y, half.z})));
    return shape;
}

btCollisionShape* MakeSphere(btCollisionShape* place, const SphereCollider& sphere,
                             const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    const float radius = std::max(sphere.Radius() * std::max({s.x, s.y, s.z}), MIN_EXTENT);
    return Emplace<btSphereShape>(place, radius);
}

btCollisionShape* MakeCapsule(btCollisionShape* place, const CapsuleCollider& capsule,
                              const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    const int axis = static_cast<int>(capsule.Direction());
    const float across = axis == 0   ? std::max(s.y, s.z)
                         : axis == 1 ? std::max(s.x, s.z)
                                     : std::max(s.x, s.y);
    const float radius = std::max(capsule.Radius() * across, MIN_EXTENT);
    const float height = std::max(capsule.Height() * s[axis], 0.0f);
    const float cylinder = std::max(height - 2.0f * radius, 0.0f);
    switch (capsule.Direction()) {
        case CapsuleAxis::X:
            return Emplace<btCapsuleShapeX>(place, radius, cylinder);
        case CapsuleAxis::Z:
            return Emplace<btCapsuleShapeZ>(place, radius, cylinder);
        case CapsuleAxis::Y:
            break;
    }
    return Emplace<btCapsuleShape>(place, radius, cylinder);
}

bool BuildMesh(const MeshCollider& mesh, const glm::vec3& scale, BulletShape& out) {
    const auto& vertices = mesh.Vertices();
    const auto& triangles = mesh.Triangles();
    out.mesh = std::make_unique<BulletMesh>();
    BulletMesh& data = *out.mesh;
    data.vertices.reserve(vertices.size() * 3);
    for (const glm::vec3& v : vertices) {
        const glm::vec3 scaled = v * scale;
        data.vertices.insert(data.vertices.end(), {scaled.x, scaled.y, scaled.z});
    }
    const int vertexCount = static_cast<int>(vertices.size());
    bool dropped = triangles.size() % 3 != 0;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= vertexCount || b >= vertexCount || c >= vertexCount) {
            dropped = true;
            continue;
        }
        data.indices.insert(data.indices.end(), {a, b, c});
    }
    if (dropped)
        Log::Warning("MeshCollider: " + mesh.Owner().Path() +
                     " has triangles with indices out of range; they were dropped");
    if (data.indices.empty()) return false;
    data.array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data.indices.size() / 3), data.indices.data(),
        static_cast<int>(3 * sizeof(int)), vertexCount, data.vertices.data(),
        static_cast<int>(3 * sizeof(btScalar)));
    const glm::vec3 s = glm::abs(scale);
    const btScalar room = mesh.UpdateMargin() * std::max({s.x, s.y, s.z});
    if (room <= 0.0f) {
        out.shape = std::make_unique<btBvhTriangleMeshShape>(data.array.get(), true);
        return true;
    }
    // A mesh whose vertices will move (a dented surface) gets a loose tree: every triangle's box
    // is grown by the room on every side, so vertices that stay within the room of where they
    // were built need no refit at all; ray casts and contacts still test the triangles as they
    // are now. The shape's own box is grown the same way for the broadphase.
    const btVector3 grow(room, room, room);
    btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    btVector3 high = -low;
    for (std::size_t i = 0; i + 2 < data.vertices.size(); i += 3) {
        const btVector3 p(data.vertices[i], data.vertices[i + 1], data.vertices[i + 2]);
        low.setMin(p);
        high.setMax(p);
    }
    data.builtVertices = data.vertices;
    data.room = room;
    data.tree = std::make_unique<btOptimizedBvh>();
    data.tree->setQuantizationValues(low - grow, high + grow);
    auto& leaves = data.tree->getLeafNodeArray();
    const auto point = [&](int index) {
        const btScalar* v = &data.vertices[3 * static_cast<std::size_t>(index)];
        return btVector3(v[0], v[1], v[2]);
    };
    for (std::size_t t = 0; t * 3 < data.indices.size(); ++t) {
        btVector3 boxLow = point(data.indices[3 * t]), boxHigh = boxLow;
        for (int k = 1; k < 3; ++k) {
            boxLow.setMin(point(data.indices[3 * t + k]));
            boxHigh.setMax(point(data.indices[3 * t + k]));
        }
        btQuantizedBvhNode node;
        data.tree->quantize(node.m_quantizedAabbMin, boxLow - grow, 0);
        data.tree->quantize(node.m_quantizedAabbMax, boxHigh + grow, 1);
        node.m_escapeIndexOrTriangleIndex =
            static_cast<int>(t);  // the mesh has one sub-mesh, index 0
        leaves.push_back(node);
    }
    data.tree->buildInternal();
    auto shape =
        std::make_unique<LooseTriangleMeshShape>(data.array.get(), low - grow, high + grow);
    shape->setOptimizedBvh(data.tree.get());
    out.shape = std::move(shape);
    return true;
}

}  // namespace

std::unique_ptr<BulletShape> BuildShape(const Collider& collider, const glm::vec3& scale) {
    auto built = std::make_unique<BulletShape>();
    switch (collider.Shape()) {
        case ColliderShape::Box:
            built->shape.reset(MakeBox(nullptr, static_cast<const BoxCollider&>(collider), scale));
            break;
        case ColliderShape::Sphere:
            built->shape.reset(
                MakeSphere(nullptr, static_cast<const SphereCollider&>(collider), scale));
            break;
        case ColliderShape::Capsule:
            built->shape.reset(
                MakeCapsule(nullptr, static_cast<const CapsuleCollider&>(collider), scale));
            break;
        case ColliderShape::Mesh:
            if (!BuildMesh(static_cast<const MeshCollider&>(collider), scale, *built))
                return nullptr;
            break;
    }
    return built;
}

bool ResizeShape(BulletShape& built, const Collider& collider, const glm::vec3& scale) {
    btCollisionShape* shape = built.shape.get();
    if (!shape) return false;
    switch (collider.Shape()) {
        case ColliderShape::Box:
            if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
            MakeBox(shape, static_cast<const BoxCollider&>(collider), scale);
            return true;
        case ColliderShape::Sphere:
            if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE) return false;
            MakeSphere(shape, static_cast<const SphereCollider&>(collider), scale);
            return true;
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            if (shape->getShapeType() != CAPSULE_SHAPE_PROXYTYPE ||
                static_cast<btCapsuleShape*>(shape)->getUpAxis() !=
                    static_cast<int>(capsule.Direction()))
                return false;
            MakeCapsule(shape, capsule, scale);
            return true;
        }
        case ColliderShape::Mesh:
            break;  // its triangles are scaled into its own vertex data: rebuilt
    }
    return false;
}

}  // namespace engine
