// Wobble engine — what a collision callback learns about the contact.
#pragma once

#include <span>

#include <glm/vec3.hpp>

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

/// One point of a contact, seen from the component that receives the callback.
struct ContactPoint {
    glm::vec3 point{0.0f};    ///< world position, midway between the two surfaces
    glm::vec3 normal{0.0f};   ///< unit world normal, pointing from the other collider to this one
    float separation = 0.0f;  ///< distance between the surfaces; negative while they overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

/// Passed to OnCollisionEnter, Stay and End. Valid for the length of the callback; the
/// colliders it names stay valid memory until the end of the frame.
class Collision {
public:
    Collision(Collider& other, std::span<const ContactPoint> contacts,
              const glm::vec3& relativeVelocity)
        : _other(&other), _contacts(contacts), _relativeVelocity(relativeVelocity) {}

    /// The other collider of the contact.
    Collider& GetCollider() const { return *_other; }
    /// The object of the other collider.
    SceneObject& Object() const;
    /// The other collider's rigid body, or null for a static collider.
    RigidBody* GetRigidBody() const;
    /// Velocity of the other body relative to the receiving one, m/s.
    const glm::vec3& RelativeVelocity() const { return _relativeVelocity; }
    /// The contact points of this step; empty for OnCollisionEnd.
    std::span<const ContactPoint> Contacts() const { return _contacts; }
    std::size_t ContactCount() const { return _contacts.size(); }
    const ContactPoint& GetContact(std::size_t index) const { return _contacts[index]; }

private:
    Collider* _other;
    std::span<const ContactPoint> _contacts;
    glm::vec3 _relativeVelocity;
};

}  // namespace engine
