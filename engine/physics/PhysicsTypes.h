// Wobble engine — registration of the physics component types.
#pragma once

namespace engine {

/// Registers Collider (abstract), BoxCollider, SphereCollider, CapsuleCollider, MeshCollider,
/// RigidBody and SpringJoint with their reflected fields. Safe to call more than once.
void RegisterPhysicsTypes();

}  // namespace engine
