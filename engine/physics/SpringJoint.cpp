// Wobble engine — a spring between a body and another body (or a point in the world).
#include "engine/physics/SpringJoint.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Works out a spring joint's two anchors in world space and tells the physics system when the
// joint is enabled, disabled or destroyed. The anchors are computed from the current transforms on
// each call, and no force is applied here. Each lifecycle method looks the physics system up again
// and does nothing when there is none.
RigidBody* SpringJoint::ConnectedBody() const {
    return _connectedBody.Get();
}

glm::vec3 SpringJoint::WorldAnchor() const {
    return GetTransform().TransformPoint(_anchor);
}

glm::vec3 SpringJoint::WorldConnectedAnchor() const {
    // The stored vector changes meaning with the body: (0, 1, 0) is a local point one unit up the
    // body's y axis when connected, and a fixed world point otherwise.
    if (RigidBody* body = _connectedBody.Get())
        return body->GetTransform().TransformPoint(_connectedAnchor);
    return _connectedAnchor;
}

void SpringJoint::OnEnable() {
    // Templates are kept out of the simulation.
    if (Owner().IsTemplate()) return;
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetEngine())) physics->JointEnabled(*this);
}

void SpringJoint::OnDisable() {
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetEngine())) physics->JointDisabled(*this);
}

void SpringJoint::OnDestroy() {
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetEngine())) physics->JointDisabled(*this);
}

void SpringJoint::Reflect(TypeBuilder<SpringJoint>& type) {
    type.Field<&SpringJoint::_connectedBody>("_connectedBody")
        .Field<&SpringJoint::_anchor>("_anchor")
        .Field<&SpringJoint::_connectedAnchor>("_connectedAnchor")
        .Field<&SpringJoint::_spring>("_spring")
        .Field<&SpringJoint::_damper>("_damper")
        .Field<&SpringJoint::_minDistance>("_minDistance")
        .Field<&SpringJoint::_maxDistance>("_maxDistance");
}

}  // namespace engine
