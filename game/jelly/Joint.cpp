// Wobble — the sway body: pushes the top of the jelly sideways on fast drags and in flames.
#include "game/jelly/Joint.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"

namespace {
/// Drags up to this size (in either direction) do not push.
constexpr float DRAG_THRESHOLD = 2.0f;
}  // namespace

void Joint::OnPhysicsStep() {
    if (_direction.x < -DRAG_THRESHOLD) {
        ForceRight();
    } else if (_direction.x > DRAG_THRESHOLD) {
        ForceLeft();
    } else {
        _direction = glm::vec2(0.0f);
    }
}

void Joint::ForceRight() {
    _isPressed = true;
    Push(1.0f);
}

void Joint::ForceLeft() {
    _isPressed2 = true;
    Push(-1.0f);
}

void Joint::Push(float sign) {
    _force = 1.0f / (_factor * 5.0f);
    // A zero factor (the default) would make the push infinite and poison the simulation with
    // non-finite velocities: such a sway body simply does not push.
    if (!std::isfinite(_force)) return;
    if (engine::RigidBody* top = _topOfRb.Get())
        top->AddForce(GetTransform().Right() * (sign * _force), engine::ForceMode::Impulse);
}

void Joint::FingerUp() {
    _isPressed = false;
    _direction = glm::vec2(0.0f);
}

void Joint::GetForce(glm::vec2 direction) {
    if (_isPressed) _direction = direction;
}

void Joint::ExitForce() {
    _isPressed = false;
    _isPressed2 = false;
}

void Joint::Reflect(engine::TypeBuilder<Joint>& type) {
    type.Field<&Joint::_topOfRb>("_topOfRb")
        .Field<&Joint::_force>("_force")
        .Field<&Joint::_factor>("_factor")
        .State<&Joint::_isPressed>("_isPressed")
        .State<&Joint::_isPressed2>("_isPressed2")
        .State<&Joint::_direction>("_direction")
        .Operation<&Joint::ForceRight>("ForceRight")
        .Operation<&Joint::ForceLeft>("ForceLeft")
        .Operation<&Joint::FingerDown>("FingerDown")
        .Operation<&Joint::FingerUp>("FingerUp")
        .Operation<&Joint::ExitForce>("ExitForce");
}
