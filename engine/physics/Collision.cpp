// Wobble engine — what a collision callback learns about the contact.
#include "engine/physics/Collision.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace engine {

SceneObject& Collision::Object() const {
    return _other->Owner();
}

RigidBody* Collision::GetRigidBody() const {
    return _other->AttachedRigidBody();
}

}  // namespace engine
