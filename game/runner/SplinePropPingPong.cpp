// Wobble — slides a track prop across the spline and back, for ever.
#include "game/runner/SplinePropPingPong.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenSystem.h"

namespace {

// Must stay equal to the operation name registered in Reflect, since the delayed start is both
// scheduled and cancelled by this string.
constexpr const char* kStartOperation = "StartPingPongMovement";

}  // namespace

void SplinePropPingPong::OnStart() {
    if (!_positioner) _positioner = Owner().GetComponent<engine::SplinePositioner>();
    ScheduleStart();
}

void SplinePropPingPong::OnDestroy() {
    _moveSequence.Kill();
}

void SplinePropPingPong::ScheduleStart() {
    // A zero or negative delay starts the first leg within this very call, without going through
    // Invoke.
    if (_startDelay > 0.0f) {
        Invoke(kStartOperation, _startDelay);
    } else {
        StartPingPongMovement();
    }
}

void SplinePropPingPong::StartPingPongMovement() {
    // The old leg has to go first, or two tweens would write the same offset.
    _moveSequence.Kill();
    _currentTargetX = _startMovingRight ? _rightTarget : _leftTarget;
    StartLeg(_currentTargetX);
}

void SplinePropPingPong::StartLeg(float targetX) {
    // The lambdas hold refs and ask them again at each call: when Get gives null, the read yields
    // 0 and the write does nothing.
    const engine::Ref<engine::SplinePositioner> positioner = _positioner;
    const engine::Ref<SplinePropPingPong> self(*this);
    _moveSequence = engine::TweenSystem::Of(GetEngine())
                        .To(
                            [positioner] {
                                const engine::SplinePositioner* p = positioner.Get();
                                return p ? p->MotionOffset().x : 0.0f;
                            },
                            [positioner](float x) {
                                // y is read back at each step rather than captured, so a vertical
                                // change made during a leg is kept.
                                if (engine::SplinePositioner* p = positioner.Get())
                                    p->SetMotionOffset({x, p->MotionOffset().y});
                            },
                            targetX, _moveDuration)
                        .SetEase(_moveEase)
                        // Tied to this component: the legs end with it, even before OnDestroy runs.
                        .SetTarget(engine::Ref<engine::Object>(self))
                        .OnComplete([self] {
                            if (SplinePropPingPong* mover = self.Get()) mover->OnLegComplete();
                        });
}

// With the default ends, a leg that finished at 2 is followed by one to -2; that differs from
// _rightTarget, so the next goes to 2 again.
void SplinePropPingPong::OnLegComplete() {
    // Exact comparison: the ends are the stored values themselves, never computed ones.
    _currentTargetX = _currentTargetX == _rightTarget ? _leftTarget : _rightTarget;
    StartLeg(_currentTargetX);
}

// The restart picks _currentTargetX from the new ends, which the exact comparison in OnLegComplete
// relies on.
void SplinePropPingPong::SetTargets(float leftTarget, float rightTarget) {
    _leftTarget = leftTarget;
    _rightTarget = rightTarget;
    StartPingPongMovement();
}

void SplinePropPingPong::SetMoveDirection(bool startRight) {
    _startMovingRight = startRight;
    _currentTargetX = startRight ? _rightTarget : _leftTarget;
    StartPingPongMovement();
}

// The running tween was built with the old duration, so the new one needs a new leg.
void SplinePropPingPong::SetMoveDuration(float duration) {
    _moveDuration = duration;
    StartPingPongMovement();
}

void SplinePropPingPong::SetStartDelay(float delay) {
    _startDelay = delay;
    // While inactive only the value is stored; OnStart reads it if it has yet to run.
    if (!Owner().ActiveInHierarchy()) return;
    // Without this, an earlier pending start would fire as well. A leg already running goes on
    // through the new delay, until StartPingPongMovement kills it.
    CancelInvoke(kStartOperation);
    ScheduleStart();
}

void SplinePropPingPong::Reflect(engine::TypeBuilder<SplinePropPingPong>& type) {
    type.Field<&SplinePropPingPong::_positioner>("_positioner")
        .Field<&SplinePropPingPong::_leftTarget>("_leftTarget")
        .Field<&SplinePropPingPong::_rightTarget>("_rightTarget")
        .Field<&SplinePropPingPong::_startMovingRight>("_startMovingRight")
        .Field<&SplinePropPingPong::_moveDuration>("_moveDuration")
        .Field<&SplinePropPingPong::_moveEase>("_moveEase")
        .Field<&SplinePropPingPong::_startDelay>("_startDelay")
        .State<&SplinePropPingPong::_currentTargetX>("_currentTargetX")
        .Operation<&SplinePropPingPong::StartPingPongMovement>("StartPingPongMovement");
}
