// Wobble — moves a level's camera rig along the level spline with the runner.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Ease.h"

class SimpleSplinePlayer;

/// Drives the rig's own spline follower: parked at the player's place on the spline when the
/// level is activated (Initialize), following from the game start at the player follower's
/// speed (copied after all updates, so holds and pauses of the runner carry over in the same
/// frame), taking a reduced, smoothed share of the runner's sideways offset, and easing to a stop
/// when the run ends, keeping the sideways offset it had.
///
/// It subscribes to the bus in Initialize rather than at start, so within a level its handlers
/// run before those of the runner and the hazards.
class SplineCameraFollower : public engine::Component {
public:
    static constexpr const char* kMissingFollowerError =
        "[SplineCameraFollower] SplineFollower bileşeni bulunamadı! Kamera takibi başlatılamadı.";

    /// (Re)parks the camera at the player follower's fraction and (re)subscribes, once per
    /// event however often it is called. Without a camera follower it logs an error and stays
    /// unsubscribed.
    void Initialize(engine::Ref<engine::Spline> spline,
                    engine::Ref<engine::SplineFollower> playerFollower);

    // Bus handlers.
    void OnGameStart();
    /// Game-over and level success alike.
    void OnGameEnd();

    bool IsGameStarted() const { return _isGameStarted; }
    bool IsGameEnded() const { return _isGameEnded; }
    float CurrentLateralOffset() const { return _currentLateralOffset; }
    float TargetLateralOffset() const { return _targetLateralOffset; }

    static void Reflect(engine::TypeBuilder<SplineCameraFollower>& type);

protected:
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    void Unsubscribe();

    // Data.
    float _lateralSensitivity = 0.3f;  ///< share of the runner's offset the camera takes
    float _lateralSmoothTime = 0.2f;   ///< seconds
    float _maxLateralOffset = 1.5f;    ///< units
    float _slowdownDuration = 1.5f;    ///< seconds
    engine::Ease _slowdownEase = engine::Ease::OutQuad;
    engine::Ref<engine::SplineFollower> _cameraFollower;
    /// Must be set whenever _cameraFollower is: the running step reads its offset.
    engine::Ref<SimpleSplinePlayer> splinePlayer;

    // Run-time state.
    engine::Ref<engine::SplineFollower> _playerFollower;
    engine::Ref<engine::Spline> _spline;  ///< kept from Initialize, not otherwise used
    bool _isGameStarted = false;
    bool _isGameEnded = false;
    float _currentLateralOffset = 0.0f;
    float _targetLateralOffset = 0.0f;
    float _lateralVelocity = 0.0f;
};
