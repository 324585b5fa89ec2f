// Wobble — the runner: follows the level spline on its own and steers sideways on drags.
#include "game/runner/SimpleSplinePlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiRaycast.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/Joint.h"
#include "game/runner/SmoothDamp.h"

using tz::vesk::game::GameEvents;

namespace {

// Screen pixels of a finger drag and units of the mouse axes map to offset units differently:
// a finger reports raw pixels, the mouse axes come pre-scaled by their sensitivity.
constexpr float kFingerDragToOffset = 0.1f;
// With sensitivity and lateral speed both 1, an axis reading of 0.1 moves the target by 0.2, as
// much as a finger drag of 2 pixels.
constexpr float kMouseAxisToOffset = 2.0f;
// Finger drags reach the sway body in plain pixels; this brings the axes to a similar size, so a
// reading of 0.1 counts like 5 pixels.
constexpr float kMouseAxisToWiggle = 50.0f;

}  // namespace

void SimpleSplinePlayer::OnStart() {
    engine::SplineFollower* follower = Owner().GetComponent<engine::SplineFollower>();
    if (!follower) follower = Owner().AddComponent<engine::SplineFollower>();
    _follower = follower;

    if (_spline) {
        follower->SetSpline(_spline);
        follower->SetFollowSpeed(_forwardSpeed);
        // The follower is set up but held still; BeginRun switches it on.
        follower->SetFollow(false);
        follower->SetFollowMode(engine::FollowMode::Uniform);
        // OnUpdate writes the whole motion offset but steers only its sideways part, so the
        // vertical part is saved here and put back each time.
        _cachedMotionY = follower->MotionOffset().y;
    }
    // RestartGame returns to this speed; SetForwardSpeed changes `_forwardSpeed` but not this
    // copy.
    _originalSpeed = _forwardSpeed;

    if (auto* input = engine::InputSystem::Of(GetEngine())) {
        input->SubscribeFingerDown(*this, &SimpleSplinePlayer::OnFingerDown);
        input->SubscribeFingerUp(*this, &SimpleSplinePlayer::OnFingerUp);
    }
    // Each subscription made here has its matching removal in OnDestroy.
    GameEvents::OnGameOver.Add<&SimpleSplinePlayer::OnDeathInLevel>(*this);
    GameEvents::OnLevelSuccess.Add<&SimpleSplinePlayer::OnDeathEndLevel>(*this);
    GameEvents::OnSettingsPanelToggled.Add<&SimpleSplinePlayer::OnSettingsPanelToggled>(*this);

    // The jelly body usually sits inside the placed jelly template, whose ids the player's data
    // cannot name; the one below the runner is then the runner's own.
    if (!colDetect) colDetect = Owner().GetComponentInChildren<ColDetect>(true);
    // Runs after the fallback search above so that the manager gets its result, which is null when
    // no jelly was found.
    if (GameManager* manager = GameManager::Instance()) manager->AssignColDetect(colDetect.Get());
}

void SimpleSplinePlayer::OnDestroy() {
    // Set first, so that a handler or public call arriving during the teardown returns without
    // acting.
    _isDestroyed = true;
    // This kills the tweens bound to the transform. The slowdown started by Die is not bound to it
    // and checks this object by itself.
    engine::TweenSystem::Of(GetEngine()).Kill(engine::Ref<engine::Object>(GetTransform()));
    if (auto* input = engine::InputSystem::Of(GetEngine())) input->UnsubscribeAll(*this);
    GameEvents::OnGameOver.Remove<&SimpleSplinePlayer::OnDeathInLevel>(*this);
    GameEvents::OnLevelSuccess.Remove<&SimpleSplinePlayer::OnDeathEndLevel>(*this);
    GameEvents::OnSettingsPanelToggled.Remove<&SimpleSplinePlayer::OnSettingsPanelToggled>(*this);
}

// Input is handled in two stages. The mouse and finger blocks only move the target offset and feed
// the sway body; the last block eases the real offset towards the target and hands it to the
// follower. A drag can thus jump while the runner glides.
void SimpleSplinePlayer::OnUpdate() {
    if (_isDestroyed) return;
    const engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    // The pointer test walks the whole UI. Of what this update does, only starting the run
    // (whose handlers may change the UI) can change its answer, so it is asked once and asked
    // again only after a start.
    std::optional<bool> overUi;
    const auto pointerOverUi = [&] {
        if (!overUi) overUi = IsPointerOverUi();
        return *overUi;
    };

    if (input && !pointerOverUi()) {
        if (input->MouseButtonDown()) {
            // The mouse start ignores the settings panel: a click that closes the panel is
            // over the UI and never gets here.
            if (!_isGameStarted && !_isDead) {
                BeginRun();
                overUi.reset();
            }
            // Pressing does not depend on the run state, unlike the steering below, so the sway
            // body also reacts after the run has ended.
            PressSwayBody();
        }
        // If this same press started the run, the UI is asked afresh here, so a panel opened by
        // the start handlers already blocks steering.
        if (_isGameStarted && !_isDead && !_isSettingsOpen && input->MouseButton() &&
            !pointerOverUi()) {
            const float mx = input->GetAxis("Mouse X");
            const float my = input->GetAxis("Mouse Y");
            // The target itself is clamped, so a drag beyond the edge is not stored up: with a
            // limit of 3, a drag that would reach 5 leaves 3, and moving back by 1 gives 2 at
            // once.
            _targetLateralOffset = std::clamp(
                _targetLateralOffset + mx * _swipeSensitivity * _lateralSpeed * kMouseAxisToOffset,
                -_maxLateralOffset, _maxLateralOffset);
            DragSwayBody(glm::vec2(mx, my) * _wiggleSensitivity * kMouseAxisToWiggle);
        }
        if (input->MouseButtonUp()) ReleaseSwayBody();
    }

    if (input && _isGameStarted && !_isDead && !_isSettingsOpen && !pointerOverUi()) {
        const auto& fingers = input->Fingers();
        // Only the first finger in the list steers; when it is inactive the others are not tried.
        if (!fingers.empty() && fingers.front().active) {
            const glm::vec2 drag = fingers.front().ScreenDelta();
            _targetLateralOffset =
                std::clamp(_targetLateralOffset +
                               drag.x * _swipeSensitivity * _lateralSpeed * kFingerDragToOffset,
                           -_maxLateralOffset, _maxLateralOffset);
            DragSwayBody(drag * _wiggleSensitivity);
        }
    }

    // While paused or dead the offset, its velocity and the distance sums all stand still. After a
    // pause the smoothing goes on from the same values; during the death slowdown the follower
    // keeps the last sideways offset.
    if (_isGameStarted && !_isDead && !_isSettingsOpen) {
        _currentLateralOffset =
            tz::vesk::game::SmoothDamp(_currentLateralOffset, _targetLateralOffset,
                                       _lateralVelocity, _lateralSmoothTime, GetTime().deltaTime);
        if (engine::SplineFollower* follower = _follower.Get())
            follower->SetMotionOffset({_currentLateralOffset, _cachedMotionY});
        MeasureDistance();
    }
}

// Adds this frame's movement to three sums, measured on world axes and not along the spline. A
// step of (3, 0, 4) adds 5 to the total, 4 to forward and 3 to lateral. Both directions count as
// positive, so swerving left and back does not cancel out.
void SimpleSplinePlayer::MeasureDistance() {
    const glm::vec3 position = GetTransform().Position();
    // The first call only records a starting point; otherwise the gap from a stale `_lastPosition`
    // would count as distance travelled.
    if (_isFirstFrame) {
        _lastPosition = position;
        _isFirstFrame = false;
        return;
    }
    const glm::vec3 step = position - _lastPosition;
    _totalDistanceTraveled += std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z);
    _forwardDistanceTraveled += std::abs(step.z);
    _lateralDistanceTraveled += std::abs(step.x);
    _lastPosition = position;

    _distanceResetTimer += GetTime().deltaTime;
    // The sums cover one interval, not the whole run. The timer restarts from zero, so any
    // overshoot is dropped: with an interval of 1, reaching 1.02 begins the next one at 0.
    if (_distanceResetTimer >= _distanceResetInterval) {
        _distanceResetTimer = 0.0f;
        _totalDistanceTraveled = 0.0f;
        _forwardDistanceTraveled = 0.0f;
        _lateralDistanceTraveled = 0.0f;
    }
}

// Picks one point to test: the mouse position while its button is pressed or held, else the first
// finger. With no pointer at all the answer is false, so an idle frame is never treated as being
// over the UI.
bool SimpleSplinePlayer::IsPointerOverUi() const {
    const engine::InputSystem* input = engine::InputSystem::Of(GetEngine());
    if (!input) return false;
    glm::vec2 point;
    if (input->MouseButtonDown() || input->MouseButton()) {
        point = input->MousePosition();
    } else if (!input->Fingers().empty()) {
        point = input->Fingers().front().screenPosition;
    } else {
        return false;
    }
    // First the touch library's own test, then the event system's view of the mouse pointer,
    // then the walk over the screen-space canvases.
    if (input->IsPointOverUi(point)) return true;
    if (const engine::EventSystem* events = engine::EventSystem::Current(GetEngine());
        events && events->IsPointerOverGameObject())
        return true;
    // Reached only when both tests above said no, which keeps the full canvas walk for the cases
    // that need it.
    return engine::CanvasWalkHit(GetEngine(), point);
}

void SimpleSplinePlayer::PressSwayBody() {
    if (Joint* joint = _joint.Get()) joint->FingerDown();
}

void SimpleSplinePlayer::ReleaseSwayBody() {
    if (Joint* joint = _joint.Get()) joint->FingerUp();
}

void SimpleSplinePlayer::DragSwayBody(glm::vec2 drag) {
    // A drag counts only while the joint reports itself pressed, so movement without a press
    // before it does not pull the body.
    if (Joint* joint = _joint.Get(); joint && joint->IsPressed()) joint->SetDirection(drag);
}

void SimpleSplinePlayer::BeginRun() {
    // Set before the event goes out, so handlers already see a started run; both callers test this
    // flag, which keeps the mouse and touch paths from starting the same run twice.
    _isGameStarted = true;
    if (engine::SplineFollower* follower = _follower.Get()) follower->SetFollow(true);
    GameEvents::InvokeGameStart();
}

void SimpleSplinePlayer::OnFingerDown(const engine::Finger& /*finger*/) {
    if (_isDestroyed) return;
    // Unlike the mouse start in OnUpdate, a touch does not start the run while the settings panel
    // is open. The press below is passed on whatever the outcome of these checks.
    if (!_isGameStarted && !_isDead && !_isSettingsOpen && !IsPointerOverUi()) BeginRun();
    PressSwayBody();
}

void SimpleSplinePlayer::OnFingerUp(const engine::Finger& /*finger*/) {
    if (_isDestroyed) return;
    ReleaseSwayBody();
}

void SimpleSplinePlayer::SetForwardSpeed(float speed) {
    if (_isDestroyed) return;
    _forwardSpeed = speed;
    // After death the new value is only stored: the slowdown tween is then writing the follower's
    // speed, and a write here would interfere with it.
    if (engine::SplineFollower* follower = _follower.Get(); follower && !_isDead)
        follower->SetFollowSpeed(speed);
}

void SimpleSplinePlayer::SetLateralSpeed(float speed) {
    if (!_isDestroyed) _lateralSpeed = speed;
}

void SimpleSplinePlayer::ResetDistanceStats() {
    _totalDistanceTraveled = 0.0f;
    _forwardDistanceTraveled = 0.0f;
    _lateralDistanceTraveled = 0.0f;
    // The next measurement takes a new starting point, so movement between this reset and that
    // frame is not counted. The interval timer is left running.
    _isFirstFrame = true;
}

// Puts the runner back into the state of waiting for a first press: with both flags cleared, the
// next press reaches BeginRun again. The follower gets its starting speed back because Die may
// have brought it down to zero.
void SimpleSplinePlayer::RestartGame() {
    if (_isDestroyed) return;
    _isGameStarted = false;
    _isDead = false;
    if (engine::SplineFollower* follower = _follower.Get()) {
        follower->SetFollowSpeed(_originalSpeed);
        follower->SetFollow(false);
    }
    ResetPosition();
}

// Clears only the sideways steering, velocity included, so that no leftover motion carries into
// the next run. The place along the spline is not touched, and the follower receives the new
// offset only on the next update of a started run.
void SimpleSplinePlayer::ResetPosition() {
    if (_isDestroyed) return;
    _currentLateralOffset = 0.0f;
    _targetLateralOffset = 0.0f;
    _lateralVelocity = 0.0f;
}

// Stops at once, without the slowdown used by Die. `_isDead` is not set here, so a living runner
// can be started again by the next press.
void SimpleSplinePlayer::StopGame() {
    if (_isDestroyed) return;
    _isGameStarted = false;
    if (engine::SplineFollower* follower = _follower.Get()) follower->SetFollow(false);
}

void SimpleSplinePlayer::OnDeathInLevel() {
    Die();
}

// Success ends in the same slowdown as failure, so `_isDead` means that the run is over, not that
// it was lost.
void SimpleSplinePlayer::OnDeathEndLevel() {
    Die();
}

void SimpleSplinePlayer::Die() {
    // A second end event is ignored, so only one slowdown runs at a time.
    if (_isDestroyed || _isDead) return;
    _isDead = true;
    engine::SplineFollower* follower = _follower.Get();
    // The runner already counts as dead here, so steering and starting are blocked even without a
    // follower to slow down.
    if (!follower) return;

    // Deliberately not targeted at the runner: the stop belongs to the follower, and each step
    // checks for itself that both are still there.
    const engine::Ref<engine::SplineFollower> followerRef = _follower;
    const engine::Ref<SimpleSplinePlayer> self(*this);
    // Gives the follower only while both objects exist and the runner is not being destroyed; on
    // null, the tween's setter and completion do nothing.
    auto stillThere = [followerRef, self]() -> engine::SplineFollower* {
        const SimpleSplinePlayer* runner = self.Get();
        if (!runner || runner->_isDestroyed) return nullptr;
        return followerRef.Get();
    };
    engine::TweenSystem::Of(GetEngine())
        .To(
            [followerRef] {
                // The tween begins at the follower's current speed, not `_forwardSpeed`; a
                // vanished follower reads as 0.
                const engine::SplineFollower* f = followerRef.Get();
                return f ? f->FollowSpeed() : 0.0f;
            },
            [stillThere](float speed) {
                if (engine::SplineFollower* f = stillThere()) f->SetFollowSpeed(speed);
            },
            0.0f, _deathSlowdownDuration)
        .SetEase(_deathSlowdownEase)
        .OnComplete([stillThere] {
            // Following is switched off only once the speed has reached zero, so the runner glides
            // to its stop.
            if (engine::SplineFollower* f = stillThere()) f->SetFollow(false);
        });
}

// Pauses by setting the speed to 0 and leaves the follow switch alone. Opening and closing the
// panel before the first press therefore does not set the runner moving.
void SimpleSplinePlayer::OnSettingsPanelToggled(bool isOpen) {
    if (_isDestroyed) return;
    _isSettingsOpen = isOpen;
    engine::SplineFollower* follower = _follower.Get();
    if (!follower) return;
    if (isOpen) {
        // Must be read before the next line overwrites it; closing the panel restores exactly this
        // value.
        _cachedFollowSpeed = follower->FollowSpeed();
        follower->SetFollowSpeed(0.0f);
        engine::Log::Info("Settings opened - Player movement paused");
    } else {
        follower->SetFollowSpeed(_cachedFollowSpeed);
        engine::Log::Info("Settings closed - Player movement resumed");
    }
}

void SimpleSplinePlayer::Reflect(engine::TypeBuilder<SimpleSplinePlayer>& type) {
    type.Field<&SimpleSplinePlayer::colDetect>("colDetect")
        .Field<&SimpleSplinePlayer::_spline>("_spline")
        .Field<&SimpleSplinePlayer::_forwardSpeed>("_forwardSpeed")
        .Field<&SimpleSplinePlayer::_lateralSpeed>("_lateralSpeed")
        .Field<&SimpleSplinePlayer::_maxLateralOffset>("_maxLateralOffset")
        .Field<&SimpleSplinePlayer::_lateralSmoothTime>("_lateralSmoothTime")
        .Field<&SimpleSplinePlayer::_swipeSensitivity>("_swipeSensitivity")
        .Field<&SimpleSplinePlayer::_joint>("_joint")
        .Field<&SimpleSplinePlayer::_wiggleSensitivity>("_wiggleSensitivity")
        .Field<&SimpleSplinePlayer::_deathSlowdownDuration>("_deathSlowdownDuration")
        .Field<&SimpleSplinePlayer::_deathSlowdownEase>("_deathSlowdownEase")
        .Field<&SimpleSplinePlayer::_enableDistanceBasedJelly>("_enableDistanceBasedJelly")
        .Field<&SimpleSplinePlayer::_distanceMultiplier>("_distanceMultiplier")
        .State<&SimpleSplinePlayer::_follower>("_follower")
        .State<&SimpleSplinePlayer::_currentLateralOffset>("_currentLateralOffset")
        .State<&SimpleSplinePlayer::_targetLateralOffset>("_targetLateralOffset")
        .State<&SimpleSplinePlayer::_lateralVelocity>("_lateralVelocity")
        .State<&SimpleSplinePlayer::_isGameStarted>("_isGameStarted")
        .State<&SimpleSplinePlayer::_isDead>("_isDead")
        .State<&SimpleSplinePlayer::_isDestroyed>("_isDestroyed")
        .State<&SimpleSplinePlayer::_isSettingsOpen>("_isSettingsOpen")
        .State<&SimpleSplinePlayer::_cachedMotionY>("_cachedMotionY")
        .State<&SimpleSplinePlayer::_originalSpeed>("_originalSpeed")
        .State<&SimpleSplinePlayer::_cachedFollowSpeed>("_cachedFollowSpeed")
        .State<&SimpleSplinePlayer::_lastPosition>("_lastPosition")
        .State<&SimpleSplinePlayer::_totalDistanceTraveled>("_totalDistanceTraveled")
        .State<&SimpleSplinePlayer::_forwardDistanceTraveled>("_forwardDistanceTraveled")
        .State<&SimpleSplinePlayer::_lateralDistanceTraveled>("_lateralDistanceTraveled")
        .State<&SimpleSplinePlayer::_isFirstFrame>("_isFirstFrame")
        .State<&SimpleSplinePlayer::_distanceResetTimer>("_distanceResetTimer")
        .State<&SimpleSplinePlayer::_distanceResetInterval>("_distanceResetInterval")
        .Operation<&SimpleSplinePlayer::RestartGame>("RestartGame")
        .Operation<&SimpleSplinePlayer::ResetPosition>("ResetPosition")
        .Operation<&SimpleSplinePlayer::StopGame>("StopGame")
        .Operation<&SimpleSplinePlayer::ResetDistanceStats>("ResetDistanceStats");
}
