// Wobble engine — a body that the physics simulation moves, or that moves others.
#include "engine/physics/RigidBody.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

// Property setters store the new value and report it to the physics system as a changed body,
// while velocities, forces and torques only gather in fields for the next physics step to pick up.
// A null `_proxy` means physics holds no record of this body, so a change then stays in the fields
// alone.
void RigidBody::MarkChanged() {
    if (!_proxy) return;
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetEngine())) physics->BodyChanged(*this);
}

void RigidBody::SetMass(float mass) {
    // An exact comparison, so assigning the same mass every frame does not queue a rebuild each
    // time.
    if (_mass == mass) return;
    _mass = mass;
    MarkChanged();
}

void RigidBody::SetDrag(float drag) {
    if (_drag == drag) return;
    _drag = drag;
    MarkChanged();
}

void RigidBody::SetAngularDrag(float drag) {
    if (_angularDrag == drag) return;
    _angularDrag = drag;
    MarkChanged();
}

void RigidBody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    MarkChanged();
}

void RigidBody::SetKinematic(bool isKinematic) {
    if (_isKinematic == isKinematic) return;
    _isKinematic = isKinematic;
    MarkChanged();
}

void RigidBody::SetConstraints(RigidBodyConstraints constraints) {
    if (_constraints == constraints) return;
    _constraints = constraints;
    MarkChanged();
}

void RigidBody::SetVelocity(const glm::vec3& velocity) {
    _velocity = velocity;
    // Both velocity setters share this flag, so writing one also marks the other, which still
    // holds its current value.
    _velocitySet = true;
}

void RigidBody::SetAngularVelocity(const glm::vec3& angularVelocity) {
    _angularVelocity = angularVelocity;
    _velocitySet = true;
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            _pendingForce += force;
            break;
        case ForceMode::Acceleration:
            _pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            // Divides by the mass at the time of the call: an impulse of 10 on mass 2 adds 5 m/s,
            // and a later SetMass does not rescale it. A mass of zero or less counts as 1e-4,
            // which avoids dividing by zero.
            _pendingVelocityChange += force / (_mass > 0.0f ? _mass : 1e-4f);
            break;
        case ForceMode::VelocityChange:
            _pendingVelocityChange += force;
            break;
    }
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            _pendingTorque += torque;
            break;
        case ForceMode::Impulse:
            // Kept as an impulse, since turning it into a velocity change needs the inertia.
            _pendingAngularImpulse += torque;
            break;
        // Without the inertia at hand, an angular acceleration is applied as a velocity change
        // over the step.
        case ForceMode::Acceleration:
            // For example, 10 rad/s² with a 0.02 s step adds 0.2 rad/s per call.
            _pendingAngularVelocityChange += torque * GetTime().fixedDeltaTime;
            break;
        case ForceMode::VelocityChange:
            _pendingAngularVelocityChange += torque;
            break;
    }
}

void RigidBody::OnEnable() {
    // Templates are not handed to the physics system.
    if (Owner().IsTemplate()) return;
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetEngine())) physics->BodyEnabled(*this);
}

void RigidBody::OnDisable() {
    if (!_proxy) return;
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetEngine())) physics->BodyDisabled(*this);
}

void RigidBody::OnDestroy() {
    if (!_proxy) return;
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetEngine())) physics->BodyDestroyed(*this);
}

void RigidBody::Reflect(TypeBuilder<RigidBody>& type) {
    // The pending sums, `_velocitySet` and `_proxy` are not registered, so reflection does not see
    // them.
    type.Field<&RigidBody::_mass>("_mass")
        .Field<&RigidBody::_drag>("_drag")
        .Field<&RigidBody::_angularDrag>("_angularDrag")
        .Field<&RigidBody::_useGravity>("_useGravity")
        .Field<&RigidBody::_isKinematic>("_isKinematic")
        .Field<&RigidBody::_constraints>("_constraints")
        .State<&RigidBody::_velocity>("_velocity")
        .State<&RigidBody::_angularVelocity>("_angularVelocity");
}

}  // namespace engine
