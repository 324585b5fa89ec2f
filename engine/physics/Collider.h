// Wobble engine — the base of every collision shape attached to a scene object.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class RigidBody;
class PhysicsSystem;
struct ColliderProxy;

/// The shape kinds the physics system knows how to build.
enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule, Mesh };

/// A collision shape on a scene object, in the object's local space (scaled by its transform).
///
/// A collider takes part in the physics world while it is enabled and its object is active; it
/// belongs to the rigid body on its own object if there is one, and is a static collider
/// otherwise (moving its transform still moves it). A trigger reports overlaps (OnTriggerEnter,
/// Stay, Exit) and pushes nothing; a solid collider reports collisions (OnCollisionEnter, Stay,
/// End) and takes part in the dynamics of bodies.
///
/// The layer is the object's layer (SceneObject::Layer); ray casts filter on it.
class Collider : public Component {
public:
    bool IsTrigger() const { return _isTrigger; }
    /// Switching mid-contact ends the current contact (exit or end) and starts one of the new
    /// kind at the next physics step.
    void SetTrigger(bool isTrigger);

    /// Offset of the shape's centre from the object's origin, in local space.
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);

    /// The enabled rigid body on this collider's object, or null.
    RigidBody* AttachedRigidBody() const;

    virtual ColliderShape Shape() const = 0;

    static void Reflect(TypeBuilder<Collider>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Tells the physics system that the shape must be rebuilt before the next step.
    void MarkShapeChanged();

private:
    friend class PhysicsSystem;
    friend struct PhysicsWorld;

    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    ColliderProxy* _proxy = nullptr;  ///< owned by the physics system while tracked
};

}  // namespace engine
