// Wobble engine — the physics system's private state, shared by its source files.
//
// Deliberately free of Bullet: the Bullet objects live behind opaque holders defined in
// PhysicsSystem.cpp, so nothing outside engine/physics/*.cpp ever sees a Bullet header.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;
class SpringJoint;
class Transform;

struct BulletShape;    ///< a built collision shape (and, for meshes, its triangle data)
struct BulletObject;   ///< a btCollisionObject, or a btRigidBody with its compound shape
struct BulletContext;  ///< the Bullet world and its helpers
}  // namespace engine
class btCollisionObject;
class btTransform;
namespace engine {

/// What a Bullet collision object's user pointer names.
struct PhysicsHandle {
    bool isBody = false;
};

struct BodyProxy;

/// The physics system's record of one collider, from its first enable to its destruction.
struct ColliderProxy : PhysicsHandle {
    Collider* collider = nullptr;
    Ref<Collider> ref;
    Transform* transform = nullptr;
    SceneObject* owner = nullptr;
    std::unique_ptr<BulletShape> shape;
    /// The collider's own collision object; null while it is a child of its body's shape.
    std::unique_ptr<BulletObject> object;
    /// Its last collision object, out of the world, re-made in place when it needs one again.
    std::unique_ptr<BulletObject> spareObject;
    /// The body this collider is part of (a child of its shape, or a trigger that follows it).
    BodyProxy* body = nullptr;
    int childIndex = -1;  ///< index in the body's compound shape
    glm::vec3 builtScale{0.0f};
    bool enabled = false;  ///< between the collider's OnEnable and OnDisable
    bool inWorld = false;  ///< its object (or its body) is in the Bullet world
    bool dirty = false;    ///< queued for a rebuild
    bool builtTrigger = false;
    bool builtUnderBody = false;    ///< built as part of a body above it in the hierarchy
    std::uint64_t serial = 0;       ///< tracking order: the earlier collider of a pair comes first
    int syncIndex = -1;             ///< index in PhysicsWorld::statics while a standalone static
    std::uint64_t builtInPass = 0;  ///< PhysicsWorld::rebuildPass when last built standalone
    int dirtyIndex = -1;            ///< index in PhysicsWorld::dirtyColliders while queued
    std::size_t registryIndex = 0;  ///< index in PhysicsWorld::colliders
    /// PhysicsWorld::AttachedBody's last answer for a collider without a body of its own, and
    /// what it was found under: the engine's hierarchy revision and PhysicsWorld::bodyRevision.
    /// A moved collider asks every step, and the walk up its parents rarely finds anything new.
    mutable BodyProxy* bodyAbove = nullptr;
    mutable std::uint64_t bodyAboveHierarchy = 0;
    mutable std::uint64_t bodyAboveBodies = 0;
    mutable bool bodyAboveKnown = false;
};

/// The physics system's record of one rigid body.
struct BodyProxy : PhysicsHandle {
    RigidBody* body = nullptr;
    Ref<RigidBody> ref;
    Transform* transform = nullptr;
    SceneObject* owner = nullptr;
    std::unique_ptr<BulletObject> object;
    /// Its last Bullet body (and compound), out of the world, re-made in place at a rebuild.
    std::unique_ptr<BulletObject> spareObject;
    std::vector<ColliderProxy*> solids;    ///< compound children, by child index
    std::vector<ColliderProxy*> triggers;  ///< trigger colliders of the object, following it
    bool enabled = false;
    bool inWorld = false;
    bool dirty = false;
    bool dynamic = false;  ///< built non-kinematic
    /// Dynamic but frozen on every axis: nothing can move it, so Bullet holds it as a kinematic
    /// object that is never integrated or solved, and its bounds follow only its transform.
    bool held = false;
    /// Held: its broadphase box was last computed from the world transform and shape it has
    /// now (set by RefreshBounds, cleared by a rebuild, whose box Bullet computes differently).
    bool boundsCurrent = false;
    glm::vec3 builtScale{0.0f};
    /// Where the Bullet body sits in the object's frame: a body of one collider uses that
    /// collider's shape directly, placed at its centre; a compound body sits at the origin.
    glm::vec3 shapeOffset{0.0f};
    glm::vec3 lastPosition{0.0f};
    int dirtyIndex = -1;            ///< index in PhysicsWorld::dirtyBodies while queued
    std::size_t registryIndex = 0;  ///< index in PhysicsWorld::bodies
};

/// A contact between two colliders, kept from the step it starts to the step it ends.
struct PairRecord {
    ColliderProxy* a = nullptr;  ///< the collider tracked first
    ColliderProxy* b = nullptr;
    Ref<Collider> refA;
    Ref<Collider> refB;
    bool trigger = false;
    bool touching = false;  ///< seen in this step's contacts
    // Each side hears an exit only after it heard the enter: a callback that ends the contact
    // (destroying or disabling one collider) between the two sides' enters leaves one side out.
    bool enteredA = false;  ///< a's components were told the contact began
    bool enteredB = false;
    std::vector<ContactPoint> contactsA;  ///< seen from a
    std::vector<ContactPoint> contactsB;  ///< seen from b
    glm::vec3 relativeVelocityA{0.0f};    ///< velocity of b relative to a
};

struct StaticSyncEntry {
    Transform* transform;
    ColliderProxy* proxy;
};

struct PhysicsWorld {
    explicit PhysicsWorld(const PhysicsSettings& settings);
    ~PhysicsWorld();

    PhysicsSettings settings;
    PhysicsStepStats stats;
    std::unique_ptr<BulletContext> bullet;

    std::vector<std::unique_ptr<ColliderProxy>> colliders;
    /// Records of destroyed colliders with their Bullet object and primitive shape, out of the
    /// world: the next tracked collider takes one, so a level that replaces the one before
    /// builds its colliders without a heap allocation. Held up to the most colliders seen gone.
    std::vector<std::unique_ptr<ColliderProxy>> spareColliders;
    std::vector<std::unique_ptr<BodyProxy>> bodies;
    std::vector<SpringJoint*> joints;
    std::vector<StaticSyncEntry> statics;  ///< standalone colliders in the world, polled for moves
    std::vector<ColliderProxy*> dirtyColliders;
    std::vector<BodyProxy*> dirtyBodies;
    std::vector<Transform*> movedTransforms;  ///< cleared after the sync, so shared ones sync once
    std::vector<PairRecord> pairs;            ///< [0, pairCount) live; the rest keep their capacity
    std::size_t pairCount = 0;
    int dynamicCount = 0;
    std::uint64_t nextSerial = 1;
    /// Counts the steps' rebuilds: a collider built in the current one needs no sync after it.
    std::uint64_t rebuildPass = 0;
    /// Moves whenever a body starts or stops counting for the colliders below it (enabled,
    /// disabled, forgotten), so that a kept AttachedBody answer is asked again.
    std::uint64_t bodyRevision = 0;
    bool dispatching = false;
    float fixedDelta = 0.02f;
    std::vector<RaycastHit> rayScratch;  ///< reused by single-hit ray casts
    /// Static colliders built in this rebuild pass, put into the Bullet world together at its end.
    std::vector<btCollisionObject*> pendingStatics;
    std::vector<btCollisionObject*> batchOrder;
    std::vector<ColliderProxy*> rebuiltParts;  ///< a body rebuild's colliders before it
    int bulletReserve = 0;  ///< contact pairs to make room for in Bullet at the next step

    // Structure ---------------------------------------------------------------------------
    ColliderProxy* Track(Collider& collider);
    BodyProxy* Track(RigidBody& body);
    void MarkDirty(ColliderProxy& proxy);
    void MarkDirty(BodyProxy& proxy);
    void RebuildDirty();
    void AddPendingStatics();
    void RebuildCollider(ColliderProxy& proxy);
    void RebuildBody(BodyProxy& proxy);
    /// Makes room in Bullet's pair cache, manifold list and object list, and keeps spare memory
    /// for its broadphase, so that a running level's contacts and moves allocate nothing.
    void ReserveBullet(int contacts);
    /// A scale change without a rebuild: the shapes are resized in place and the Bullet objects
    /// and broadphase proxies stay. False when only a rebuild can follow the change.
    bool Rescale(ColliderProxy& proxy, const glm::vec3& scale);
    bool Rescale(BodyProxy& proxy, const glm::vec3& scale);
    /// A collider whose dimensions changed (size, radius, height, centre), refitted in place
    /// when it stays what it was built as (same kind, trigger or not, same body).
    bool Refit(ColliderProxy& proxy);
    /// Drops the contact state of an object whose shape changed, as taking it out of the world
    /// and putting it back would, so its contacts start afresh at the next detection.
    void ForgetContactsOf(btCollisionObject& object);
    /// Refreshes the broadphase bounds of a held body and its triggers after they were placed
    /// (the step refreshes only what is in the world's moving list).
    void RefreshBounds(BodyProxy& proxy);
    /// For a held body about to be placed at `pose`: true when its bounds need no refresh, the
    /// broadphase having done what a refresh to the same box would (see KeepUnmoved).
    bool KeepBounds(BodyProxy& proxy, const btTransform& pose);
    void RemoveFromWorld(ColliderProxy& proxy);
    void RemoveFromWorld(BodyProxy& proxy);
    void DetachFromBody(ColliderProxy& proxy);
    void Forget(ColliderProxy& proxy);
    void Forget(BodyProxy& proxy);
    /// Clears a forgotten collider's record, keeps what a later build can re-make in place and
    /// puts it with the spares.
    void KeepSpare(std::unique_ptr<ColliderProxy> record);
    template <class Proxy>
    static std::unique_ptr<Proxy> ForgetRecord(std::vector<std::unique_ptr<Proxy>>& records,
                                               std::size_t index);
    /// Refits a built standalone mesh after its collider moved the vertices `indices`; false
    /// when it must be rebuilt instead.
    bool RefitMesh(ColliderProxy& proxy, std::span<const std::uint32_t> indices);
    BodyProxy* BodyOf(const SceneObject& object) const;
    BodyProxy* AttachedBody(const ColliderProxy& proxy) const;

    // Step --------------------------------------------------------------------------------
    void Step(float fixedDelta);
    void SyncTransforms();
    void PushBodyState(BodyProxy& proxy);
    void ApplySprings();
    void Simulate();
    void WriteBack();
    void GatherContacts();
    void Dispatch();
    PairRecord& FindOrAddPair(ColliderProxy* a, ColliderProxy* b, bool trigger);
    void RemovePairAt(std::size_t index);
    void RaiseExit(PairRecord& pair);
    void FlushPairsOf(const ColliderProxy& proxy);
    bool Reportable(const ColliderProxy& a, const ColliderProxy& b, bool& trigger) const;
    glm::vec3 VelocityOf(const ColliderProxy& proxy) const;
    ColliderProxy* Resolve(const void* userPointer, int childIndex) const;
    /// Does a component hear the contacts of the Bullet object whose user pointer this is (the
    /// objects of its colliders)? True for an object the world does not know.
    bool Heard(const void* userPointer) const;
};

}  // namespace engine
