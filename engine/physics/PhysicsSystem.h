// Wobble engine — the physics world: steps the simulation and raises contact callbacks.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Engine;
class MeshCollider;
class RigidBody;
class SceneObject;
class SpringJoint;
struct PhysicsWorld;

struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
};

/// Counters of the last physics step, for tests and benchmarks.
struct PhysicsStepStats {
    int colliders = 0;  ///< tracked colliders
    int synced = 0;     ///< colliders and bodies whose transform was pushed into the world
    int dynamicBodies =
        0;  ///< dynamic bodies the simulation moves (not those frozen on every axis)
    /// Reportable pairs in contact after the step; a trigger pair counts only while a
    /// component on either side hears its contacts.
    int touchingPairs = 0;
    std::uint64_t steps = 0;  ///< physics steps since the system was made
};

/// The one physics world of an engine (add it with engine.AddSystem before creating colliders;
/// colliders made without one take no part in physics). Once per fixed step, after every
/// component's OnPhysicsStep, it:
///  1. rebuilds the shapes and bodies that changed and pushes into the world the transforms that
///     moved since the last step (Transform::HasChanged), and the bodies' velocities and forces;
///  2. advances the simulation by exactly one fixed step (no sub-steps; skipped when no dynamic
///     body exists, leaving collision detection only). A dynamic body frozen on every axis is
///     held: nothing can move it, so it is never integrated or solved and stays exactly where its
///     transform puts it;
///  3. writes the other dynamic bodies back to their transforms;
///  4. compares the contacts with those of the previous step and raises, on every active and
///     enabled component of both objects, OnTriggerEnter/Stay/Exit for pairs with a trigger and
///     OnCollisionEnter/Stay/End for solid pairs. Enter is followed by Stay in the same step; every
///     pair is reported once per step, exits first.
///
/// Which pairs report: a trigger with any collider when one of the two has a rigid body (a
/// kinematic one counts); two solid colliders when one has a non-kinematic body. A contact that
/// ends because a collider was disabled, switched between trigger and solid, or its object
/// deactivated reports its exit at the next step; one whose collider is destroyed reports it to
/// the other object during the destruction pass, and never to a component being destroyed. Each
/// side hears an exit only if it heard the enter: when the first side's enter handler destroys or
/// disables a collider, the second side hears neither.
class PhysicsSystem final : public EngineSystem {
public:
    explicit PhysicsSystem(PhysicsSettings settings = {});
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The engine's physics system, or null when it has none.
    static PhysicsSystem* Find(Engine& engine);

    void OnPhysicsStep(Engine& engine, float fixedDelta) override;

    /// The nearest hit along the ray within maxDistance on the layers in `layerMask`.
    /// `direction` need not be unit length. Reads the world as of the last physics step.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 std::uint32_t layerMask, RaycastHit& hit,
                 TriggerQuery triggers = TriggerQuery::Ignore) const;
    /// Every hit along the ray, nearest first, into `hits` (cleared first; its capacity is
    /// reused, so a caller that keeps the vector casts without allocating). Colliders of
    /// `ignore` (an object, not its children) are skipped. Returns the number of hits.
    std::size_t RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, std::vector<RaycastHit>& hits,
                           TriggerQuery triggers = TriggerQuery::Ignore,
                           const SceneObject* ignore = nullptr) const;

    const PhysicsSettings& Settings() const;
    void SetGravity(const glm::vec3& gravity);
    const PhysicsStepStats& LastStepStats() const;
    /// Makes room for `pairs` colliders touching at once (contact points included), so the
    /// contacts of a running level need no allocation; a level calls it when it loads. At the
    /// next step, once the level's colliders are in the world, Bullet gets room too: its pair
    /// cache, manifold and object lists for twice the level (and `pairs` more), and spare
    /// memory for its broadphase (see BulletHeap).
    void ReserveContacts(int pairs);

private:
    friend class Collider;
    friend class MeshCollider;
    friend class RigidBody;
    friend class SpringJoint;

    void ColliderEnabled(Collider& collider);
    void ColliderDisabled(Collider& collider);
    void ColliderDestroyed(Collider& collider);
    void ColliderChanged(Collider& collider);
    void MeshVerticesMoved(MeshCollider& collider, std::span<const std::uint32_t> indices);
    void BodyEnabled(RigidBody& body);
    void BodyDisabled(RigidBody& body);
    void BodyDestroyed(RigidBody& body);
    void BodyChanged(RigidBody& body);
    void JointEnabled(SpringJoint& joint);
    void JointDisabled(SpringJoint& joint);

    std::unique_ptr<PhysicsWorld> _world;
};

}  // namespace engine
