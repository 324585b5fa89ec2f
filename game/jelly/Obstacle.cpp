// Wobble — the grinder: a solid track object that catches the jelly and grinds it down.
#include "game/jelly/Obstacle.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/services/Haptics.h"
#include "game/flow/GameEvents.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/PlayerContact.h"
#include "game/runner/SimpleSplinePlayer.h"

using tz::vesk::game::GameEvents;

namespace {

/// The grinder's shrink loop: a step of 0.005 (about 0.3 Kg) every 2 × 0.02 s.
constexpr float GRIND_STEP = 0.005f;
constexpr float GRIND_TIME = 0.02f;
constexpr float HAPTIC_INTERVAL = 0.1f;  ///< seconds between two light impacts

}  // namespace

void Obstacle::OnStart() {
    _logLine.reserve(64);
    if (engine::ParticleSystem* sparks = _particleSystem.Get()) {
        sparks->Play();
        // Keeps the sparks hidden until OnCollisionStay activates their object at the first
        // contact.
        sparks->Owner().SetActive(false);
    }
    _colDetect = GetEngine().FindFirstObjectOfType<ColDetect>();
    _splinePlayer = GetEngine().FindFirstObjectOfType<SimpleSplinePlayer>();
    // Paired with the Remove in OnDestroy; the bus is given this object itself, so the handler
    // must not outlive it.
    GameEvents::OnGameOver.Add<&Obstacle::OnGameOver>(*this);
}

void Obstacle::OnDestroy() {
    // The collision handlers, the game-over handler and the haptic loop all test this flag and
    // back out once it is set.
    _isDestroyed = true;
    GameEvents::OnGameOver.Remove<&Obstacle::OnGameOver>(*this);
}

void Obstacle::OnCollisionStay(const engine::Collision& collision) {
    if (_isDestroyed) return;
    engine::SceneObject& player = collision.Object();
    if (!player.CompareTag(tz::vesk::game::PLAYER_TAG)) return;
    // The catch runs once per contact. The flag stays set until OnCollisionEnd, so a player
    // released early for being too small, or by game-over, is not caught again while still
    // touching.
    if (!_isDetect) {
        _isDetect = true;
        // Clears any routine left from before, so two buzz loops do not run side by side.
        StopHapticRoutine();
        if (ColDetect* jelly = _colDetect.Get()) {
            jelly->StartScaleDownLoop(GRIND_STEP, GRIND_TIME);
            jelly->ChangeKGTextColor(_grinderDangerColor);
        }
        StickPlayer(player);
        GameEvents::InvokeCameraShake(_cameraShakeIntensity, _cameraShakeFrequency);
        StartContinuousHaptic();
    }
    if (engine::ParticleSystem* sparks = _particleSystem.Get()) {
        // A collision may report no contact points; the sparks then keep their last position.
        if (collision.ContactCount() > 0)
            sparks->GetTransform().SetPosition(collision.GetContact(0).point);
        sparks->Play();
        sparks->Owner().SetActive(true);
    }
    GameEvents::InvokeCameraShake(_cameraShakeIntensity, _cameraShakeFrequency);
    // Also runs in the step that caught the player, so a jelly already below the limit is held and
    // released within the same call.
    if (_isPlayerStuck) CheckPlayerSizeForRelease(player);
}

void Obstacle::OnCollisionEnd(const engine::Collision& collision) {
    if (_isDestroyed) return;
    if (!collision.Object().CompareTag(tz::vesk::game::PLAYER_TAG)) return;
    if (ColDetect* jelly = _colDetect.Get()) {
        jelly->KillScaleDownLoop();
        jelly->KillScaleUpLoop();
        jelly->ChangeKGTextColor(jelly->NeutralColor());
    }
    StopHapticRoutine();
    // Arms the catch again for the next contact.
    _isDetect = false;
    if (engine::ParticleSystem* sparks = _particleSystem.Get()) sparks->Stop();
    GameEvents::InvokeCameraShakeStop();
    _isHapticPlaying = false;
    // Does nothing if the size check or game-over has already let the player go.
    ReleasePlayer();
}

// Leaves _isDetect and the shrink loop alone; those are reset when the contact ends.
void Obstacle::OnGameOver() {
    if (_isDestroyed) return;
    if (engine::ParticleSystem* sparks = _particleSystem.Get()) sparks->Stop();
    _isHapticPlaying = false;
    StopHapticRoutine();
    ReleasePlayer();
}

void Obstacle::StickPlayer(engine::SceneObject& /*player*/) {
    // Guards the saved speed. A second pass would read the 0 set below and store it, and the
    // release would then give back 0 instead of, say, 8.
    if (_isPlayerStuck) return;
    // Set before the runner is looked up, so the object counts as held even without a runner;
    // ReleasePlayer then clears the flag and changes no speed.
    _isPlayerStuck = true;
    SimpleSplinePlayer* runner = _splinePlayer.Get();
    if (!runner) return;
    _originalPlayerSpeed = runner->GetForwardSpeed();
    runner->SetForwardSpeed(0.0f);
    engine::FormatTo(_logLine, "Player stuck to grinder! Speed: {0} -> 0", _originalPlayerSpeed);
    engine::Log::Info(_logLine);
}

void Obstacle::ReleasePlayer() {
    // Several paths lead here: the size check, the end of contact and game-over. The first one
    // restores the speed and the rest return, so a later speed change by other code is not
    // overwritten.
    if (!_isPlayerStuck) return;
    _isPlayerStuck = false;
    SimpleSplinePlayer* runner = _splinePlayer.Get();
    if (!runner) return;
    runner->SetForwardSpeed(_originalPlayerSpeed);
    engine::FormatTo(_logLine, "Player released from grinder! Speed: 0 -> {0}",
                     _originalPlayerSpeed);
    engine::Log::Info(_logLine);
}

void Obstacle::CheckPlayerSizeForRelease(engine::SceneObject& player) {
    const float size = player.GetTransform().LocalScale().x;
    // Thins out the log: a line appears on frames 60, 120, 180 and so on, not on every step.
    if (GetTime().frameCount % SCALE_LOG_FRAMES == 0) {
        engine::FormatTo(_logLine, "Player scale: {0:F3}", size);
        engine::Log::Info(_logLine);
    }
    // The comparison is strict, so a size of exactly RELEASE_SIZE is still held.
    if (size < RELEASE_SIZE) {
        engine::Log::Info("Player too small, releasing from grinder!");
        ReleasePlayer();
    }
}

// --- haptics -------------------------------------------------------------------------------------

void Obstacle::StartContinuousHaptic() {
    // With haptics switched off at the catch no routine starts, and switching them on during that
    // contact does not start one.
    if (_isHapticPlaying || !IsHapticEnabled()) return;
    // Must come before StartRoutine, because the loop ends as soon as it finds this flag false.
    _isHapticPlaying = true;
    _hapticRoutine = StartRoutine(ContinuousHaptic(engine::Ref<Obstacle>(this)));
}

void Obstacle::StopHapticRoutine() {
    if (!_hapticRoutine.IsNull()) StopRoutine(_hapticRoutine);
    // Emptying the handle makes a repeated stop harmless, as when game-over is followed by the end
    // of the contact.
    _hapticRoutine = {};
}

bool Obstacle::IsHapticEnabled() const {
    return tz::vesk::game::IsHapticPreferenceOn();
}

// Static, with the Ref taken by value, so the coroutine holds its own handle and no raw this
// across a wait.
engine::Routine Obstacle::ContinuousHaptic(engine::Ref<Obstacle> self) {
    for (;;) {
        // Looked up afresh on each pass, since the grinder may have gone during the wait.
        Obstacle* grinder = self.Get();
        if (!grinder || !grinder->_isHapticPlaying || grinder->_isDestroyed) co_return;
        // Read on every pass: turning the preference off mutes a running loop without ending it,
        // and turning it back on resumes the buzz.
        if (grinder->IsHapticEnabled())
            if (engine::Haptics* haptics = engine::Services::Get<engine::Haptics>())
                haptics->LightImpact();
        co_await engine::WaitSeconds{HAPTIC_INTERVAL};
    }
}

// --- reflection ----------------------------------------------------------------------------------

void Obstacle::Reflect(engine::TypeBuilder<Obstacle>& type) {
    // The log buffer and the routine handle are not listed here.
    type.Field<&Obstacle::_particleSystem>("_particleSystem")
        .Field<&Obstacle::_colDetect>("_colDetect")
        .Field<&Obstacle::_cameraShakeIntensity>("_cameraShakeIntensity")
        .Field<&Obstacle::_cameraShakeFrequency>("_cameraShakeFrequency")
        .Field<&Obstacle::_grinderDangerColor>("_grinderDangerColor")
        .State<&Obstacle::_isDestroyed>("_isDestroyed")
        .State<&Obstacle::_isDetect>("_isDetect")
        .State<&Obstacle::_isPlayerStuck>("_isPlayerStuck")
        .State<&Obstacle::_splinePlayer>("_splinePlayer")
        .State<&Obstacle::_originalPlayerSpeed>("_originalPlayerSpeed")
        .State<&Obstacle::_isHapticPlaying>("_isHapticPlaying");
}
