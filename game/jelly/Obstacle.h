// Wobble — the grinder: a solid track object that catches the jelly and grinds it down.
#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/ParticleSystem.h"

class ColDetect;
class SimpleSplinePlayer;

/// Needs a solid collider on its object, and a body that makes the pair report collisions (the
/// player's body is kinematic, so the grinder carries a dynamic body with every axis frozen).
///
/// On the first physics step of a contact with a collider tagged "Player" the runner is held at
/// forward speed 0 (the speed it had is kept), the jelly starts shrinking in small fast steps
/// (0.005 every 0.04 s), its label turns to the danger colour, the camera shakes and the phone
/// buzzes lightly every 0.1 s while the player allows haptics. Every step of the contact moves
/// the sparks to the contact point and asks for the shake again. Steering out of contact stops
/// the shrink (and any growth), puts the label back to neutral, stops the shake and gives the
/// runner back exactly the speed it had. A touching object smaller than 0.3 is let go while the
/// contact goes on. Game-over lets the runner go and silences the buzz; destruction makes the
/// grinder inert.
class Obstacle : public engine::Component {
public:
    /// A touching object smaller than this (x of its local scale) is let go.
    static constexpr float RELEASE_SIZE = 0.3f;
    /// Frames between two scale lines while the player is held.
    static constexpr int SCALE_LOG_FRAMES = 60;

    bool IsDetect() const { return _isDetect; }
    bool IsPlayerStuck() const { return _isPlayerStuck; }
    bool IsHapticPlaying() const { return _isHapticPlaying; }

    static void Reflect(engine::TypeBuilder<Obstacle>& type);

protected:
    void OnStart() override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionEnd(const engine::Collision& collision) override;
    void OnDestroy() override;

private:
    /// Bus handler.
    void OnGameOver();
    void StickPlayer(engine::SceneObject& player);
    void ReleasePlayer();
    void CheckPlayerSizeForRelease(engine::SceneObject& player);
    void StartContinuousHaptic();
    void StopHapticRoutine();
    bool IsHapticEnabled() const;
    /// A light impact every 0.1 s while the flags allow; re-checked at every wake-up.
    static engine::Routine ContinuousHaptic(engine::Ref<Obstacle> self);

    // Data.
    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Ref<ColDetect> _colDetect;  ///< overwritten at start by the scene's jelly
    float _cameraShakeIntensity = 0.5f;
    float _cameraShakeFrequency = 10.0f;
    engine::Color _grinderDangerColor{1.0f, 0.0f, 0.0f, 1.0f};

    // Run-time state.
    bool _isDestroyed = false;
    bool _isDetect = false;
    bool _isPlayerStuck = false;
    /// The grinder's log lines are formatted here; room for them is made at start, so a run
    /// that sticks and releases the player allocates nothing for them.
    std::string _logLine;
    engine::Ref<SimpleSplinePlayer> _splinePlayer;
    float _originalPlayerSpeed = 0.0f;
    bool _isHapticPlaying = false;
    engine::RoutineHandle _hapticRoutine;
};
