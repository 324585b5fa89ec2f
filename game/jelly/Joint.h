// Wobble — the sway body: pushes the top of the jelly sideways on fast drags and in flames.
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/RigidBody.h"

/// Sits on the character. The runner writes the latest drag into it while a press is held; every
/// physics step a drag of more than 2 (in either direction) pushes the top body the other way
/// with an impulse of 1 / (_factor × 5) along this object's right axis, so the top lags behind
/// the steering and the jelly wobbles. A drag of 2 or less, or a release, clears the drag.
///
/// The flame thrower calls ForceRight or ForceLeft every physics step while the player burns.
class Joint : public engine::Component {
public:
    /// Pushes the top body along this object's right axis.
    void ForceRight();
    /// Pushes the top body against this object's right axis.
    void ForceLeft();
    /// Lets the runner write drags again.
    void FingerDown() { _isPressed = true; }
    /// Stops taking drags and forgets the last one.
    void FingerUp();
    /// Stores the drag, only while a press is held.
    void GetForce(glm::vec2 direction);
    void ExitForce();

    /// The runner may write drags (a press is held, or a push set it).
    bool IsPressed() const { return _isPressed; }
    /// The runner's own write of the drag; it checks IsPressed first.
    void SetDirection(glm::vec2 direction) { _direction = direction; }
    glm::vec2 Direction() const { return _direction; }
    engine::RigidBody* TopBody() const { return _topOfRb.Get(); }

    static void Reflect(engine::TypeBuilder<Joint>& type);

protected:
    void OnPhysicsStep() override;

private:
    void Push(float sign);

    // Data.
    engine::Ref<engine::RigidBody> _topOfRb;  ///< the body at the top of the jelly
    float _force = 0.0f;                      ///< magnitude of the last push, N·s
    float _factor = 0.0f;                     ///< divides the push; 0 means no push at all

    // Run-time state.
    bool _isPressed = true;
    bool _isPressed2 = false;  ///< set by a leftward push
    glm::vec2 _direction{0.0f};
};
