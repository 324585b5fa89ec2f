// Wobble — the body of one enemy variant.
#include "game/jelly/EnemyCollider.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/tween/LoopType.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "game/flow/GameEvents.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/PlayerContact.h"
#include "game/runner/SimpleSplinePlayer.h"

using tz::vesk::game::GameEvents;
using tz::vesk::game::Sounds;

namespace {

/// The jelly's shrink loop against a heavier enemy: 0.008 (about 0.5 Kg) every 2 × 0.015 s.
constexpr float BLOCK_STEP = 0.008f;
constexpr float BLOCK_TIME = 0.015f;
constexpr float CLIMB_TIME = 5.0f;  ///< seconds of the climb from the level at contact to 151
constexpr float PULSE_FACTOR = 1.4f;
constexpr float PULSE_TIME = 0.06f;  ///< seconds each way
constexpr glm::vec3 FLIGHT_END{0.0f, 0.0f, 1.25f};
constexpr float FLIGHT_TIME = 0.05f;
constexpr float SHRINK_TIME = 0.1f;

}  // namespace

float EnemyCollider::ScaleOfLevel(int level) {
    // The cast keeps the division in floating point: level 1 gives 0.5, level 31 gives 1 and level
    // 151 gives 3.
    return (static_cast<float>(level) + 29.0f) / 60.0f;
}

ColDetect* EnemyCollider::GetColDetect() const {
    return _colDetect.Get();
}

void EnemyCollider::SetColDetect(ColDetect* jelly) {
    _colDetect = jelly;
}

void EnemyCollider::OnStart() {
    _splinePlayer = GetEngine().FindFirstObjectOfType<SimpleSplinePlayer>();
    // OnDestroy takes the handler off again; Absorbed does so earlier, before it asks for the
    // destruction.
    GameEvents::OnGameOver.Add<&EnemyCollider::OnGameOver>(*this);
}

void EnemyCollider::OnDestroy() {
    // Set before anything else, because the contact handlers and tween completions test it to
    // ignore events that arrive during or after destruction.
    _isDestroyed = true;
    GameEvents::OnGameOver.Remove<&EnemyCollider::OnGameOver>(*this);
    // The absorb pulse is left to finish on the jelly (its completion finds this body gone and
    // grows nothing), so the jelly never keeps the size of the pulse's peak.
    for (engine::Tween* tween : {&_scaleUpTween, &_moveTween, &_scaleTween})
        if (tween->IsActive()) tween->Kill();
}

void EnemyCollider::OnUpdate() {
    if (_isGameOver) return;
    if (const ColDetect* jelly = _colDetect.Get()) {
        // Worked out anew each frame, since both levels can change during a contact. The same
        // answer is kept in _isCollision, so OnCollisionStay ignores a contact reported while the
        // enemy is light enough to absorb.
        const bool heavier = jelly->Level() < _level;
        if (engine::Collider* collider = _collider.Get()) collider->SetTrigger(!heavier);
        _isCollision = heavier;
    }
    // Applied every frame because the climb writes only _level and does not touch the transform.
    GetTransform().SetLocalScale(glm::vec3(ScaleOfLevel(_level)));
}

// --- blocking ------------------------------------------------------------------------------------

void EnemyCollider::OnCollisionStay(const engine::Collision& collision) {
    if (_isDestroyed || !_isCollision) return;
    engine::SceneObject& player = collision.Object();
    if (!player.CompareTag(tz::vesk::game::PLAYER_TAG)) return;
    // Lets the set-up run once per contact. Without it every physics step would restart the shrink
    // loop and the climb, and the climb would never get far.
    if (!_isDetect) {
        _isDetect = true;
        ColDetect* jelly = _colDetect.Get();
        if (jelly) jelly->StartScaleDownLoop(BLOCK_STEP, BLOCK_TIME);
        // After an earlier contact the climb is only paused, so it is dropped here before a new
        // one starts from the level reached.
        if (_scaleUpTween.IsActive()) _scaleUpTween.Kill();
        const engine::Ref<EnemyCollider> self(this);
        // The climb takes the full 5 s whatever the starting level, so its average rate varies:
        // from 51 it gains 20 Kg per second, from 101 only 10. The getter and setter go through a
        // reference because the tween system may call them after this body is gone.
        _scaleUpTween = engine::Tweens::Of(GetEngine())
                            .To([self] { return self ? self->_level : 0; },
                                [self](int level) {
                                    if (self) self->_level = level;
                                },
                                MAX_LEVEL, CLIMB_TIME)
                            .SetTarget(engine::Ref<engine::Object>(this));
        if (jelly) jelly->ChangeKGTextColor(_enemyDangerColor);
        StickPlayer(player);
        GameEvents::InvokeCameraShake(_cameraShakeIntensity, _cameraShakeFrequency);
    }
    if (engine::ParticleSystem* sparks = _particleSystem.Get()) {
        // A step may report no contact points; the sparks then stay where they were, and index 0
        // is not read.
        if (collision.ContactCount() > 0)
            sparks->GetTransform().SetPosition(collision.GetContact(0).point);
        // OnCollisionEnd switches this object off, so it has to be active again before Play.
        sparks->Owner().SetActive(true);
        sparks->Play();
    }
    GameEvents::InvokeCameraShake(_cameraShakeIntensity, _cameraShakeFrequency);
}

void EnemyCollider::OnCollisionEnd(const engine::Collision& collision) {
    if (_isDestroyed || !collision.Object().CompareTag(tz::vesk::game::PLAYER_TAG)) return;
    ColDetect* jelly = _colDetect.Get();
    if (jelly) {
        jelly->KillScaleDownLoop();
        jelly->KillScaleUpLoop();
    }
    _scaleUpTween.Pause();
    if (engine::ParticleSystem* sparks = _particleSystem.Get()) {
        sparks->Stop();
        sparks->Owner().SetActive(false);
    }
    // Re-arms the set-up in OnCollisionStay, so the next contact starts the loops and the climb
    // again.
    _isDetect = false;
    if (jelly) jelly->ChangeKGTextColor(jelly->NeutralColor());
    GameEvents::InvokeCameraShakeStop();
    ReleasePlayer();
}

void EnemyCollider::StickPlayer(engine::SceneObject& /*player*/) {
    // A second call while the runner is held would save the speed 0 as the original one, and the
    // release would then leave the runner standing.
    if (_isPlayerStuck) return;
    _isPlayerStuck = true;
    if (SimpleSplinePlayer* runner = _splinePlayer.Get()) {
        _originalPlayerSpeed = runner->GetForwardSpeed();
        runner->SetForwardSpeed(0.0f);
    }
}

void EnemyCollider::ReleasePlayer() {
    // Both the end of a contact and game-over call this. Without a hold before it, the speed
    // written would be a stale one or the initial 0.
    if (!_isPlayerStuck) return;
    _isPlayerStuck = false;
    if (SimpleSplinePlayer* runner = _splinePlayer.Get())
        runner->SetForwardSpeed(_originalPlayerSpeed);
}

// --- absorbing -----------------------------------------------------------------------------------

void EnemyCollider::OnTriggerEnter(engine::Collider& other) {
    if (_isDestroyed || _isAbsorbing) return;
    engine::SceneObject& player = other.Owner();
    if (!player.CompareTag(tz::vesk::game::PLAYER_TAG)) return;
    // One absorption per enemy: a second collider of the player entering during the pulse must
    // not grow the jelly twice.
    _isAbsorbing = true;
    if (engine::ParticleSystem* burst = _collectParticle.Get()) {
        // The template is neither moved nor started. Its copy appears at the player with the
        // identity rotation (w = 1) and is activated before it plays.
        engine::SceneObject& copy = GetEngine().Instantiate(
            burst->Owner(), player.GetTransform().Position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        copy.SetActive(true);
        if (auto* effect = copy.GetComponent<engine::ParticleSystem>()) effect->Play();
    }
    GameEvents::InvokePlaySounds(Sounds::Collect);
    const engine::Ref<EnemyCollider> self(this);
    ColDetect* jelly = tz::vesk::game::JellyBehind(player);
    // With no jelly behind the collider there is nothing to pulse, so the absorption finishes at
    // once. Absorbed grows the jelly held in _colDetect, not the one looked up here.
    if (!jelly) {
        Absorbed();
        return;
    }
    engine::Transform& body = jelly->GetTransform();
    // The two yoyo loops are one way up and one way back: a body at scale 2 goes to 2.8 and
    // returns to 2. The completion comes after the second, so growth starts from the unpulsed
    // scale.
    _pulseTween = engine::DoScale(body, body.LocalScale() * PULSE_FACTOR, PULSE_TIME)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(2, engine::LoopType::Yoyo)
                      .OnComplete([self] {
                          if (EnemyCollider* enemy = self.Get(); enemy && !enemy->_isDestroyed)
                              enemy->Absorbed();
                      });
}

void EnemyCollider::Absorbed() {
    if (ColDetect* jelly = _colDetect.Get()) {
        const int jellyLevel = jelly->Level();
        // With the jelly at 100, an enemy of 50 makes 150 and counts in full, adding 50 × 0.0165 =
        // 0.825 of scale. An enemy of 60 would make 160, so only 151 - 100 = 51 Kg count. A jelly
        // already at 151 gains 0.
        const int kg = jellyLevel + _level <= MAX_LEVEL - 1 ? _level : MAX_LEVEL - jellyLevel;
        jelly->ScaleUpTrigger(static_cast<float>(kg) * ABSORB_SCALE_PER_KG);
    }
    // Unhooked before the destroy request, so a game-over raised from here on no longer reaches
    // this body.
    GameEvents::OnGameOver.Remove<&EnemyCollider::OnGameOver>(*this);
    GetEngine().Destroy(EnemyRoot());
}

// --- game-over -----------------------------------------------------------------------------------

void EnemyCollider::OnGameOver() {
    if (_isDestroyed) return;
    _isGameOver = true;
    // Pausing keeps the level where it stands. The absorb pulse is not stopped, so an absorption
    // already begun still completes after game-over.
    if (_scaleUpTween.IsActive()) _scaleUpTween.Pause();
    if (engine::ParticleSystem* sparks = _particleSystem.Get()) {
        sparks->Owner().SetActive(false);
        sparks->Stop();
    }
    if (engine::Collider* collider = _collider.Get()) collider->SetEnabled(false);
    // Released directly, so the runner does not depend on a collision end being reported for the
    // collider just disabled.
    ReleasePlayer();
}

// --- unused movers -------------------------------------------------------------------------------

engine::SceneObject& EnemyCollider::EnemyRoot() const {
    // Looks one step up only, so a variant body has to be a direct child of the enemy's root for
    // the whole enemy to be moved or destroyed.
    engine::Transform* parent = GetTransform().Parent();
    return parent ? parent->Owner() : Owner();
}

void EnemyCollider::SetParent(engine::Transform* parent) {
    EnemyRoot().GetTransform().SetParent(parent, true);
}

void EnemyCollider::SetPosition(const glm::vec3& position) {
    const engine::Ref<EnemyCollider> self(this);
    _moveTween = engine::DoLocalMove(GetTransform(), position, FLIGHT_TIME)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([self] {
                         if (EnemyCollider* enemy = self.Get(); enemy && !enemy->_isDestroyed)
                             enemy->GetEngine().Destroy(enemy->EnemyRoot());
                     });
}

void EnemyCollider::SetScale(float scale) {
    SetPosition(FLIGHT_END);
    _scaleTween = engine::DoScale(GetTransform(), scale, SHRINK_TIME).SetEase(engine::Ease::Linear);
}

void EnemyCollider::Reflect(engine::TypeBuilder<EnemyCollider>& type) {
    type.Field<&EnemyCollider::_collider>("_collider")
        .Field<&EnemyCollider::_colDetect>("_colDetect")
        .Field<&EnemyCollider::_collectParticle>("_collectParticle")
        .Field<&EnemyCollider::_particleSystem>("_particleSystem")
        .State<&EnemyCollider::_level>("_level")
        .Field<&EnemyCollider::_isDetect>("_isDetect")
        .Field<&EnemyCollider::_cameraShakeIntensity>("_cameraShakeIntensity")
        .Field<&EnemyCollider::_cameraShakeFrequency>("_cameraShakeFrequency")
        .Field<&EnemyCollider::_enemyDangerColor>("_enemyDangerColor")
        .State<&EnemyCollider::_isPlayerStuck>("_isPlayerStuck")
        .State<&EnemyCollider::_splinePlayer>("_splinePlayer")
        .State<&EnemyCollider::_originalPlayerSpeed>("_originalPlayerSpeed")
        .State<&EnemyCollider::_isCollision>("_isCollision")
        .State<&EnemyCollider::_isGameOver>("_isGameOver");
}
