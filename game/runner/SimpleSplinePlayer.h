// Wobble — the runner: follows the level spline on its own and steers sideways on drags.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/input/Finger.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Ease.h"

class ColDetect;
class Joint;

/// Moves the player along the level spline through the spline follower on its own object. The
/// run starts on the first press (finger or primary mouse button) that is not over the UI, and
/// only then: a game start published by someone else does not move the runner.
///
/// Sideways input moves a target offset within ±_maxLateralOffset; every running frame the
/// actual offset is smoothed towards it and written into the follower's motion offset (x
/// sideways, y the height kept from the data). A finger dragged 10 pixels moves the target by
/// one unit with the default factors; the mouse axes count 20 times as much per axis unit.
///
/// At game-over or level success the follower's speed eases to 0 and following then stops;
/// while the settings panel is open the follower stands at speed 0. Grinders and enemies hold
/// the runner with SetForwardSpeed. The runner also measures how far it moved in windows of half
/// a second, for the jelly body's growth. Fast drags are handed to the sway body (Joint), which
/// pushes the top of the jelly so that it wobbles.
class SimpleSplinePlayer : public engine::Component {
public:
    /// Sets the forward speed, and the follower's at once unless the run has ended (the
    /// stopping tween keeps the follower then).
    void SetForwardSpeed(float speed);
    float GetForwardSpeed() const { return _forwardSpeed; }
    void SetLateralSpeed(float speed);

    // Distances of the current window (at most half a second), times the distance multiplier.
    float GetTotalDistanceTraveled() const { return _totalDistanceTraveled * _distanceMultiplier; }
    float GetForwardDistanceTraveled() const {
        return _forwardDistanceTraveled * _distanceMultiplier;
    }
    float GetLateralDistanceTraveled() const {
        return _lateralDistanceTraveled * _distanceMultiplier;
    }
    bool IsDistanceBasedJellyEnabled() const { return _enableDistanceBasedJelly; }
    void SetDistanceMultiplier(float multiplier) { _distanceMultiplier = multiplier; }
    /// Zeroes the three distances and re-records the position next frame; the window timer runs
    /// on.
    void ResetDistanceStats();

    /// Back to idle: not started, not dead, the follower at the original speed and not
    /// following, the offsets centred.
    void RestartGame();
    /// Centres the offsets and stops the smoothing.
    void ResetPosition();
    /// Not started any more, and the follower stops following.
    void StopGame();

    // Bus handlers.
    void OnDeathInLevel();
    void OnDeathEndLevel();
    void OnSettingsPanelToggled(bool isOpen);

    // Touch-library handlers (any finger).
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);

    /// The smoothed sideways offset, in units; the camera follower reads it every frame.
    float _currentLateralOffset = 0.0f;

    float TargetLateralOffset() const { return _targetLateralOffset; }
    bool IsGameStarted() const { return _isGameStarted; }
    bool IsDead() const { return _isDead; }
    engine::SplineFollower* Follower() const { return _follower.Get(); }

    static void Reflect(engine::TypeBuilder<SimpleSplinePlayer>& type);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    /// The accepted first press: marks the run started, turns following on, publishes the game
    /// start. Callers check that the run may start.
    void BeginRun();
    void Die();
    void MeasureDistance();
    /// The three-stage pointer-over-UI test, for the mouse while its button is involved and for
    /// the first finger otherwise.
    bool IsPointerOverUi() const;

    // The sway body (optional): a press lets it take drags, a release clears them.
    void PressSwayBody();
    void ReleaseSwayBody();
    void DragSwayBody(glm::vec2 drag);

    // Data.
    /// The jelly body, handed to the UI at start; when unset, the first one below the runner.
    engine::Ref<ColDetect> colDetect;
    engine::Ref<engine::Spline> _spline;
    engine::Ref<Joint> _joint;            ///< the sway body; may be absent
    float _forwardSpeed = 6.5f;           ///< units per second along the spline
    float _lateralSpeed = 1.0f;           ///< factor on sideways input
    float _maxLateralOffset = 3.0f;       ///< units either side of the centre line
    float _lateralSmoothTime = 0.1f;      ///< seconds
    float _swipeSensitivity = 1.0f;       ///< factor on sideways input
    float _wiggleSensitivity = 1.0f;      ///< factor on drags handed to the sway body
    float _deathSlowdownDuration = 1.5f;  ///< seconds
    engine::Ease _deathSlowdownEase = engine::Ease::OutQuad;
    bool _enableDistanceBasedJelly = true;
    float _distanceMultiplier = 1.0f;

    // Run-time state.
    engine::Ref<engine::SplineFollower> _follower;
    float _targetLateralOffset = 0.0f;
    float _lateralVelocity = 0.0f;  ///< state of the smoothing step
    bool _isGameStarted = false;
    bool _isDead = false;
    bool _isDestroyed = false;
    bool _isSettingsOpen = false;
    float _cachedMotionY = 0.0f;      ///< the follower's height offset, read once at start
    float _originalSpeed = 0.0f;      ///< _forwardSpeed at start
    float _cachedFollowSpeed = 0.0f;  ///< follower speed saved when the settings panel opened
    glm::vec3 _lastPosition{0.0f};
    float _totalDistanceTraveled = 0.0f;
    float _forwardDistanceTraveled = 0.0f;  ///< sum of |world z steps|
    float _lateralDistanceTraveled = 0.0f;  ///< sum of |world x steps|
    bool _isFirstFrame = true;
    float _distanceResetTimer = 0.0f;
    float _distanceResetInterval = 0.5f;  ///< window length, seconds
};
