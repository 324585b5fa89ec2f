// Wobble — slides a track prop across the spline and back, for ever.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/spline/SplinePositioner.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

/// Tweens the sideways motion offset of a spline positioner between _leftTarget and
/// _rightTarget, one leg of _moveDuration seconds after the other, starting towards the end
/// _startMovingRight names after _startDelay seconds. Every restart begins from wherever the
/// prop is with a leg towards the start end; the vertical offset is left alone.
class SplinePropPingPong : public engine::Component {
public:
    /// Kills the running leg and starts again with a leg towards the start end. Also the name
    /// under which the delayed first start is scheduled.
    void StartPingPongMovement();
    void SetTargets(float leftTarget, float rightTarget);
    void SetMoveDirection(bool startRight);
    void SetMoveDuration(float duration);
    /// Reschedules the delayed start (cancelling a pending one) while the object is active.
    void SetStartDelay(float delay);

    float CurrentTargetX() const { return _currentTargetX; }
    bool IsMoving() const { return _moveSequence.IsActive(); }

    static void Reflect(engine::TypeBuilder<SplinePropPingPong>& type);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void StartLeg(float targetX);
    void OnLegComplete();
    void ScheduleStart();

    // Data.
    engine::Ref<engine::SplinePositioner> _positioner;  ///< this object's when unset
    float _leftTarget = -2.0f;
    float _rightTarget = 2.0f;
    bool _startMovingRight = true;
    float _moveDuration = 2.0f;  ///< seconds per leg
    engine::Ease _moveEase = engine::Ease::InOutSine;
    float _startDelay = 0.0f;  ///< seconds before the first leg

    // Run-time state.
    float _currentTargetX = 0.0f;
    engine::Tween _moveSequence;  ///< the running leg
};
