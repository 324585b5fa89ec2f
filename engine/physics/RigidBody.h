// Wobble engine — a body that the physics simulation moves, or that moves others.
#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class PhysicsSystem;
struct BodyProxy;

/// How AddForce interprets its vector.
enum class ForceMode : int {
    Force = 0,           ///< newtons, applied over the step: dv = F / m * dt
    Acceleration = 1,    ///< m/s², applied over the step regardless of mass: dv = a * dt
    Impulse = 2,         ///< N·s, an instant change of momentum: dv = J / m
    VelocityChange = 3,  ///< m/s, an instant change of velocity regardless of mass
};

/// Frozen axes, as bits. World axes: a frozen position axis keeps its coordinate, a frozen
/// rotation axis keeps the body from turning about it.
enum class RigidBodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

constexpr RigidBodyConstraints operator|(RigidBodyConstraints a, RigidBodyConstraints b) {
    return static_cast<RigidBodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasAll(RigidBodyConstraints set, RigidBodyConstraints bits) {
    return (static_cast<int>(set) & static_cast<int>(bits)) == static_cast<int>(bits);
}

/// The solid colliders on the body's own object form its shape. A kinematic body is moved only
/// by its transform (the simulation never moves it) but still pushes dynamic bodies and makes
/// trigger contacts report; a dynamic body is moved by gravity, forces, impulses, springs and
/// contacts, and the physics step writes its pose back to the transform. Setting the transform of
/// a dynamic body teleports it and keeps its velocity. A dynamic body frozen on every axis
/// (FreezeAll) cannot move at all: it keeps the pose of its transform exactly, its velocities read
/// zero after each step, and it still reports and blocks as a dynamic body.
///
/// Velocity, forces and impulses set between steps take effect at the next physics step; the
/// velocities read back are those at the end of the last step.
class RigidBody final : public Component {
public:
    float Mass() const { return _mass; }
    void SetMass(float mass);
    /// Linear drag, 1/s: without other forces the speed falls as v / (1 + drag * dt) per step.
    float Drag() const { return _drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool isKinematic);
    RigidBodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(RigidBodyConstraints constraints);

    /// World velocity, m/s. For a kinematic body: the velocity of its transform over the last step.
    const glm::vec3& Velocity() const { return _velocity; }
    void SetVelocity(const glm::vec3& velocity);
    /// World angular velocity, radians per second.
    const glm::vec3& AngularVelocity() const { return _angularVelocity; }
    void SetAngularVelocity(const glm::vec3& angularVelocity);

    /// Accumulates a push for the next step (dynamic bodies only; a kinematic body ignores it).
    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddImpulse(const glm::vec3& impulse) { AddForce(impulse, ForceMode::Impulse); }
    /// Torque in N·m (Force) or an angular impulse (Impulse); the other modes as for AddForce.
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    static void Reflect(TypeBuilder<RigidBody>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend struct PhysicsWorld;

    void MarkChanged();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    RigidBodyConstraints _constraints = RigidBodyConstraints::None;

    glm::vec3 _velocity{0.0f};
    glm::vec3 _angularVelocity{0.0f};
    bool _velocitySet = false;  ///< the velocities were written since the last step
    glm::vec3 _pendingVelocityChange{0.0f};
    glm::vec3 _pendingForce{0.0f};  ///< newtons, mass-scaled at the step
    glm::vec3 _pendingAcceleration{0.0f};
    glm::vec3 _pendingAngularVelocityChange{0.0f};
    glm::vec3 _pendingTorque{0.0f};
    glm::vec3 _pendingAngularImpulse{0.0f};
    BodyProxy* _proxy = nullptr;
};

}  // namespace engine

WOBBLE_ENUM_NAMES(engine::ForceMode, {0, "Force"}, {1, "Acceleration"}, {2, "Impulse"},
                  {3, "VelocityChange"});
WOBBLE_ENUM_NAMES(engine::RigidBodyConstraints, {0, "None"}, {2, "FreezePositionX"},
                  {4, "FreezePositionY"}, {8, "FreezePositionZ"}, {16, "FreezeRotationX"},
                  {32, "FreezeRotationY"}, {64, "FreezeRotationZ"}, {14, "FreezePosition"},
                  {112, "FreezeRotation"}, {126, "FreezeAll"});
