// Wobble engine — a spring between a body and another body (or a point in the world).
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class RigidBody;

/// Pulls the anchor of the rigid body on its own object towards the anchor on the connected body
/// (or, without one, towards `ConnectedAnchor()` in world space) whenever their distance leaves
/// [MinDistance, MaxDistance]: force = spring × excess − damper × closing speed, along the line
/// between the anchors, on both bodies (kinematic and missing ones take none). Applied once per
/// physics step before the simulation advances.
class SpringJoint final : public Component {
public:
    RigidBody* ConnectedBody() const;
    void SetConnectedBody(RigidBody* body) { _connectedBody = body; }
    /// Anchor on this object's body, in its local space.
    const glm::vec3& Anchor() const { return _anchor; }
    void SetAnchor(const glm::vec3& anchor) { _anchor = anchor; }
    /// Anchor on the connected body in its local space, or a world point without one.
    const glm::vec3& ConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(const glm::vec3& anchor) { _connectedAnchor = anchor; }
    float Spring() const { return _spring; }
    void SetSpring(float spring) { _spring = spring; }
    float Damper() const { return _damper; }
    void SetDamper(float damper) { _damper = damper; }
    float MinDistance() const { return _minDistance; }
    void SetMinDistance(float distance) { _minDistance = distance; }
    float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance) { _maxDistance = distance; }

    /// World positions of the two anchors now.
    glm::vec3 WorldAnchor() const;
    glm::vec3 WorldConnectedAnchor() const;

    static void Reflect(TypeBuilder<SpringJoint>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsSystem;
    friend struct PhysicsWorld;
    bool _tracked = false;

    Ref<RigidBody> _connectedBody;
    glm::vec3 _anchor{0.0f};
    glm::vec3 _connectedAnchor{0.0f};
    float _spring = 10.0f;
    float _damper = 0.2f;
    float _minDistance = 0.0f;
    float _maxDistance = 0.0f;
};

}  // namespace engine
