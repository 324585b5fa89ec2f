// Wobble engine — the base of every collision shape attached to a scene object.
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Forwards a collider's property changes and life-cycle events to the engine's PhysicsSystem, with
// a non-null _proxy as the sign that the collider is tracked. OnEnable is the one notification
// sent without that check; the others do nothing for an untracked collider. An engine without a
// physics system is accepted throughout.
void Collider::SetTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    MarkShapeChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
    if (_center == center) return;
    _center = center;
    MarkShapeChanged();
}

RigidBody* Collider::AttachedRigidBody() const {
    // Looked up on each call instead of cached, so the answer follows the body being enabled or
    // disabled.
    RigidBody* body = Owner().GetComponent<RigidBody>();
    return body && body->Enabled() ? body : nullptr;
}

void Collider::MarkShapeChanged() {
    // Untracked colliders just keep the new value in their fields.
    if (!_proxy) return;
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetEngine())) physics->ColliderChanged(*this);
}

void Collider::OnEnable() {
    if (Owner().IsTemplate()) return;
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetEngine())) physics->ColliderEnabled(*this);
}

void Collider::OnDisable() {
    if (!_proxy) return;
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetEngine())) physics->ColliderDisabled(*this);
}

void Collider::OnDestroy() {
    if (!_proxy) return;
    if (PhysicsSystem* physics = PhysicsSystem::Find(GetEngine()))
        physics->ColliderDestroyed(*this);
}

void Collider::Reflect(TypeBuilder<Collider>& type) {
    type.Field<&Collider::_isTrigger>("_isTrigger").Field<&Collider::_center>("_center");
}

}  // namespace engine
