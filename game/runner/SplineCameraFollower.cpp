// Wobble — moves a level's camera rig along the level spline with the runner.
#include "game/runner/SplineCameraFollower.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "game/flow/GameEvents.h"
#include "game/runner/SimpleSplinePlayer.h"
#include "game/runner/SmoothDamp.h"

using tz::vesk::game::GameEvents;

// Puts the rig into its waiting state beside the player and then listens for the start and the end
// of the run. It may be called again for a new run, since it first undoes the subscriptions and
// state of the last one.
void SplineCameraFollower::Initialize(engine::Ref<engine::Spline> spline,
                                      engine::Ref<engine::SplineFollower> playerFollower) {
    // Without this a second call would add the same handlers on top of the first ones.
    Unsubscribe();
    _isGameStarted = false;
    _isGameEnded = false;
    _currentLateralOffset = 0.0f;
    _targetLateralOffset = 0.0f;
    _lateralVelocity = 0.0f;
    _spline = spline;
    _playerFollower = playerFollower;

    // Without a camera follower the method stops before subscribing, so no game start arrives and
    // OnLateUpdate stays idle instead of reporting the error every frame.
    engine::SplineFollower* camera = _cameraFollower.Get();
    if (!camera) {
        engine::Log::Error(kMissingFollowerError);
        return;
    }
    // The speed is left at 0 because OnLateUpdate copies the player's speed while the run lasts.
    camera->SetFollowSpeed(0.0f);
    camera->SetFollow(false);
    camera->SetFollowMode(engine::FollowMode::Uniform);
    camera->SetMotionOffset({0.0f, camera->MotionOffset().y});
    // Both followers start from the same fraction of the spline; from then on only their speeds
    // are matched, so a gap at this point would remain.
    if (const engine::SplineFollower* player = _playerFollower.Get())
        camera->SetFraction(player->Fraction(), false);

    GameEvents::OnGameStart.Add<&SplineCameraFollower::OnGameStart>(*this);
    GameEvents::OnGameOver.Add<&SplineCameraFollower::OnGameEnd>(*this);
    GameEvents::OnLevelSuccess.Add<&SplineCameraFollower::OnGameEnd>(*this);
}

// Initialize calls this before its first subscription too, so removing a handler that was never
// added has to be harmless.
void SplineCameraFollower::Unsubscribe() {
    GameEvents::OnGameStart.Remove<&SplineCameraFollower::OnGameStart>(*this);
    GameEvents::OnGameOver.Remove<&SplineCameraFollower::OnGameEnd>(*this);
    GameEvents::OnLevelSuccess.Remove<&SplineCameraFollower::OnGameEnd>(*this);
}

void SplineCameraFollower::OnDestroy() {
    Unsubscribe();
    engine::TweenSystem::Of(GetEngine()).Kill(engine::Ref<engine::Object>(GetTransform()));
}

void SplineCameraFollower::OnGameStart() {
    // A start that arrives after the end is ignored until Initialize clears the flag.
    if (_isGameEnded) return;
    _isGameStarted = true;
    if (engine::SplineFollower* camera = _cameraFollower.Get()) camera->SetFollow(true);
}

void SplineCameraFollower::OnLateUpdate() {
    if (!_isGameStarted || _isGameEnded) return;
    engine::SplineFollower* camera = _cameraFollower.Get();
    const engine::SplineFollower* player = _playerFollower.Get();
    if (!camera || !player) return;

    // Copying the speed every frame passes on each change to the player's follower, such as the 0
    // set while the settings panel is open.
    camera->SetFollowSpeed(player->FollowSpeed());
    const SimpleSplinePlayer* runner = splinePlayer.Get();
    // A rig without its runner keeps the camera centred rather than failing every frame.
    const float runnerOffset = runner ? runner->_currentLateralOffset : 0.0f;
    // With a sensitivity of 0.5 and a limit of 2, a runner 3 units to the side gives a target of
    // 1.5. The runner's offset is already smoothed, so the camera trails it with a second
    // smoothing of its own.
    _targetLateralOffset =
        std::clamp(runnerOffset * _lateralSensitivity, -_maxLateralOffset, _maxLateralOffset);
    _currentLateralOffset =
        tz::vesk::game::SmoothDamp(_currentLateralOffset, _targetLateralOffset, _lateralVelocity,
                                   _lateralSmoothTime, GetTime().deltaTime);
    // The height is read back from the camera and written unchanged, so only the sideways part
    // moves.
    camera->SetMotionOffset({_currentLateralOffset, camera->MotionOffset().y});
}

void SplineCameraFollower::OnGameEnd() {
    if (_isGameEnded) return;
    // This also makes OnLateUpdate return early; otherwise it would overwrite the speed set by the
    // tween below with the player's speed every frame.
    _isGameEnded = true;
    if (!_cameraFollower) return;

    const engine::Ref<engine::SplineFollower> camera = _cameraFollower;
    const engine::Ref<SplineCameraFollower> self(*this);
    // The tween has no target and so is not covered by the Kill in OnDestroy. Each step asks here
    // instead whether the rig and its follower still exist.
    auto stillThere = [camera, self]() -> engine::SplineFollower* {
        return self ? camera.Get() : nullptr;
    };
    // The slowdown starts from the speed last copied from the player and has its own duration and
    // ease, so the camera matches the runner's stop only if both are set alike.
    engine::TweenSystem::Of(GetEngine())
        .To(
            [camera] {
                const engine::SplineFollower* f = camera.Get();
                return f ? f->FollowSpeed() : 0.0f;
            },
            [stillThere](float speed) {
                if (engine::SplineFollower* f = stillThere()) f->SetFollowSpeed(speed);
            },
            0.0f, _slowdownDuration)
        .SetEase(_slowdownEase)
        .OnComplete([stillThere] {
            // Following stays on until the speed has reached 0, so the camera rolls out instead of
            // halting at once.
            if (engine::SplineFollower* f = stillThere()) f->SetFollow(false);
        });
}

void SplineCameraFollower::Reflect(engine::TypeBuilder<SplineCameraFollower>& type) {
    type.Field<&SplineCameraFollower::_lateralSensitivity>("_lateralSensitivity")
        .Field<&SplineCameraFollower::_lateralSmoothTime>("_lateralSmoothTime")
        .Field<&SplineCameraFollower::_maxLateralOffset>("_maxLateralOffset")
        .Field<&SplineCameraFollower::_slowdownDuration>("_slowdownDuration")
        .Field<&SplineCameraFollower::_slowdownEase>("_slowdownEase")
        .Field<&SplineCameraFollower::_cameraFollower>("_cameraFollower")
        .Field<&SplineCameraFollower::splinePlayer>("splinePlayer")
        .State<&SplineCameraFollower::_playerFollower>("_playerFollower")
        .State<&SplineCameraFollower::_spline>("_spline")
        .State<&SplineCameraFollower::_isGameStarted>("_isGameStarted")
        .State<&SplineCameraFollower::_isGameEnded>("_isGameEnded")
        .State<&SplineCameraFollower::_currentLateralOffset>("_currentLateralOffset")
        .State<&SplineCameraFollower::_targetLateralOffset>("_targetLateralOffset")
        .State<&SplineCameraFollower::_lateralVelocity>("_lateralVelocity");
}
