// Wobble — the body of one enemy variant: absorbed when the jelly is at least as heavy, a wall
// that grinds the jelly down and climbs in weight when it is not.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tween.h"

class ColDetect;
class SimpleSplinePlayer;

/// Sits on each character variant below an Enemy, which hands it the jelly and the level before
/// the first frame. Every frame until game-over the body follows both levels: absorbable (its
/// collider a trigger) while the jelly's Level ≥ _level, blocking (solid) otherwise, and its
/// uniform scale is (_level + 29) / 60, the size of a jelly of the same weight.
///
/// Absorbing: a collider tagged "Player" entering the trigger leaves a burst and a collect
/// sound, pulses the jelly (×1.4 and back in 0.12 s), and when the pulse ends the jelly grows by
/// _level × 0.0165 (capped so that it stays at or below 151 Kg) and the enemy's root goes.
///
/// Blocking: on the first physics step of a collision with the player the runner is held at
/// speed 0, the jelly shrinks fast (0.008 every 0.03 s), its label turns to the danger colour and
/// the enemy's level climbs to 151 over 5 s; every step shakes the camera and moves the sparks to
/// the contact. When the contact ends the loops stop, the climb pauses at the level reached, the
/// label goes neutral and the runner gets back the speed it had.
///
/// Game-over freezes the body (mode, size and collider) and lets the runner go.
class EnemyCollider : public engine::Component {
public:
    /// Scale units of jelly per Kg of enemy absorbed.
    static constexpr float ABSORB_SCALE_PER_KG = 0.0165f;
    /// The highest level an enemy climbs to, and the jelly's level cap when absorbing.
    static constexpr int MAX_LEVEL = 151;

    /// The uniform scale that shows a level: (level + 29) / 60.
    static float ScaleOfLevel(int level);

    ColDetect* GetColDetect() const;
    void SetColDetect(ColDetect* jelly);
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    bool IsCollision() const { return _isCollision; }
    bool IsDetect() const { return _isDetect; }
    bool IsPlayerStuck() const { return _isPlayerStuck; }
    bool IsGameOver() const { return _isGameOver; }

    /// Re-parents the enemy's root, keeping its world position.
    void SetParent(engine::Transform* parent);
    /// Moves this body to a local position over 0.05 s, then destroys the enemy's root.
    void SetPosition(const glm::vec3& position);
    /// SetPosition((0, 0, 1.25)) with a scale tween to `scale` over 0.1 s.
    void SetScale(float scale);

    static void Reflect(engine::TypeBuilder<EnemyCollider>& type);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionEnd(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnDestroy() override;

private:
    /// Bus handler.
    void OnGameOver();
    void StickPlayer(engine::SceneObject& player);
    void ReleasePlayer();
    /// After the absorb pulse: grows the jelly and removes the enemy.
    void Absorbed();
    /// The enemy's root: this body's parent object, or this object when it has none.
    engine::SceneObject& EnemyRoot() const;

    // Data.
    engine::Ref<engine::Collider> _collider;
    engine::Ref<ColDetect> _colDetect;  ///< overwritten by the Enemy before the first frame
    engine::Ref<engine::ParticleSystem> _collectParticle;  ///< template of the absorb burst
    engine::Ref<engine::ParticleSystem> _particleSystem;   ///< sparks at a blocking contact
    bool _isDetect = false;
    float _cameraShakeIntensity = 0.5f;
    float _cameraShakeFrequency = 10.0f;
    engine::Color _enemyDangerColor{1.0f, 0.0f, 0.0f, 1.0f};

    // Run-time state.
    int _level = 0;  ///< Kg; set by the Enemy, raised during a blocking contact
    engine::Tween _scaleUpTween;
    engine::Tween _pulseTween;
    engine::Tween _moveTween;
    engine::Tween _scaleTween;
    bool _isPlayerStuck = false;
    engine::Ref<SimpleSplinePlayer> _splinePlayer;
    float _originalPlayerSpeed = 0.0f;
    bool _isCollision = false;
    bool _isGameOver = false;
    bool _isAbsorbing = false;
    bool _isDestroyed = false;
};
