// Wobble engine — the Bullet side of the physics world's records.
//
// Included only by engine/physics source files: it is the one header that pulls in Bullet, and
// it must never be included from a public header.
#pragma once

#include <memory>
#include <new>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StaticBatchBroadphase.h"

namespace engine {

inline btVector3 ToBullet(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 FromBullet(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBullet(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
inline glm::quat FromBullet(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

/// The triangle data a mesh shape refers to, kept as long as the shape.
struct BulletMesh {
    /// A loose tree of a mesh with room to move (see MeshCollider::UpdateMargin).
    std::unique_ptr<btOptimizedBvh> tree;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
    /// Where the vertices of a mesh with room were when its tree was built, and how far each may
    /// move from there (on every axis) without the tree needing a rebuild.
    std::vector<btScalar> builtVertices;
    btScalar room = 0;
};

struct BulletShape {
    /// A triangle mesh's data, apart so that the many box, sphere and capsule shapes of a
    /// level carry one pointer instead of it. The shape refers to it, so it is declared first
    /// and outlives the shape.
    std::unique_ptr<BulletMesh> mesh;
    std::unique_ptr<btCollisionShape> shape;
};

struct BulletObject {
    std::unique_ptr<btCollisionObject> object;  ///< a btRigidBody for bodies
    std::unique_ptr<btCompoundShape> compound;  ///< bodies only, while their shape
    /// A body's compound while its shape is its one collider's, kept for a later rebuild.
    std::unique_ptr<btCompoundShape> spareCompound;
    btRigidBody* Rigid() const { return btRigidBody::upcast(object.get()); }
};

/// A Bullet collision object or body re-made in the place of `place` (destroyed first), or made
/// on the heap when `place` is null. Out of the world Bullet keeps no pointer to an object, so
/// the re-made one is exactly the object a new one would be, and it costs no allocation.
template <class T, class... Args>
T& Remake(std::unique_ptr<btCollisionObject>& place, Args&&... args) {
    if (!place) {
        place = std::make_unique<T>(std::forward<Args>(args)...);
        return static_cast<T&>(*place);
    }
    T* old = static_cast<T*>(place.get());
    old->~T();
    return *::new (static_cast<void*>(old)) T(std::forward<Args>(args)...);
}

/// The dynamics world, told which objects need their bounds refreshed each step: the
/// bodies and their triggers. Static colliders and held bodies get theirs refreshed when they
/// move, so the step never walks the hundreds of colliders that stand still.
class TrackedDynamicsWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void updateAabbs() override {
        for (btCollisionObject* object : moving) updateSingleAabb(object);
    }

    /// Bullet derives each kinematic body's velocity from its move over the step, walking every
    /// collision object to find them; the world keeps their list instead. Held bodies are left
    /// out: they keep the zero velocity they were built with.
    void saveKinematicState(btScalar timeStep) override {
        for (btRigidBody* body : kinematic) body->saveKinematicState(timeStep);
    }

    std::vector<btCollisionObject*> moving;
    std::vector<btRigidBody*> kinematic;  ///< kinematic bodies, not held ones
};

/// Keeps a body's parts from colliding with each other (its compound and its triggers) and
/// colliders from colliding with the body they are attached to.
struct PairFilter final : btOverlapFilterCallback {
    const PhysicsWorld* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
};

/// Bullet's dispatcher, whose list of contact manifolds can be given room ahead of the contacts,
/// and which works out a trigger pair's contacts only while a component on either side hears
/// them: a trigger pushes nothing, so its contacts serve only its callbacks, and a convex shape
/// over a trigger mesh (the jelly on a strip of road) costs a penetration search per triangle.
class WorldDispatcher final : public btCollisionDispatcher {
public:
    WorldDispatcher(btCollisionConfiguration* configuration, const PhysicsWorld& world);
    void ReserveManifolds(int count) { m_manifoldsPtr.reserve(count); }

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info);
    const PhysicsWorld& _world;
};

struct BulletContext {
    explicit BulletContext(const PhysicsWorld& owner);
    ~BulletContext();

    btDefaultCollisionConfiguration configuration;
    WorldDispatcher dispatcher;
    StaticBatchBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    TrackedDynamicsWorld world;
    PairFilter filter;
};

/// Builds the collider's shape at the given world scale; null for a shape that cannot be built.
std::unique_ptr<BulletShape> BuildShape(const Collider& collider, const glm::vec3& scale);
/// Gives a built shape the dimensions a build at `scale` would give it, in place (the shape
/// object keeps its address, nothing is allocated). False when the shape cannot be resized so
/// (a triangle mesh, or a shape of another kind than the collider now asks for): rebuild it.
bool ResizeShape(BulletShape& built, const Collider& collider, const glm::vec3& scale);

}  // namespace engine
