// Wobble — the jelly body: surfaces, the growth and shrink loops, one-shot changes, the weight
// level and the end of the run. The label and effects are in ColDetectFeedback.cpp.
#include "game/jelly/ColDetect.h"

#include <cmath>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Transform.h"
#include "engine/data/LayerTable.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "game/flow/GameEvents.h"
#include "game/jelly/Joint.h"
#include "game/runner/SimpleSplinePlayer.h"

using tz::vesk::game::GameEvents;
using tz::vesk::game::Sounds;

namespace {

// Turns ray hits and one-shot events into changes of the body's scale, which decides the weight
// level, the collider and whether the run goes on. RaycastHandler starts a repeating growth or
// shrink sequence and ExitRay stops both; the one-shot methods run a single scale tween. A
// finished scale tween leads to UpdateLevelAndCollider, and a shrink that passes _minScale leads
// to FinishGame, which publishes one outcome. KillAllTweens sets _isDestroyed, which the tween
// callbacks test before they touch the body.
constexpr std::string_view POSITIVE_LAYER = "Positive";
constexpr std::string_view NEGATIVE_LAYER = "Negative";

/// The shrink step of a hammer or flame hit, and its extra z shift.
constexpr float SMASH_SCALE = 0.25f;
constexpr float SMASH_EXTRA_Z = 0.025f;
constexpr float SMASH_DURATION = 0.3f;

// An effect may be unset or already destroyed; the call then does nothing, so callers need no test
// of their own.
void PlayEffect(const engine::Ref<engine::ParticleSystem>& effect) {
    if (engine::ParticleSystem* p = effect.Get()) p->Play();
}

void StopEffect(const engine::Ref<engine::ParticleSystem>& effect) {
    if (engine::ParticleSystem* p = effect.Get()) p->Stop();
}

}  // namespace

// --- lifecycle -----------------------------------------------------------------------------------

void ColDetect::OnStart() {
    // Longer than the distance-ratio line with every figure at its widest: that line is
    // written in the frames the jelly enters a strip, and then it finds room.
    _distanceLine.reserve(DISTANCE_LINE_CAPACITY);
    if (engine::RaycastReporter* reporter = _raycastEvent.Get()) {
        // The listener captures a Ref instead of `this`, so a report that arrives after the
        // component is gone finds null and does nothing. The returned id is kept because
        // KillAllTweens removes the listener by it.
        engine::Ref<ColDetect> self(this);
        _raycastListener = reporter->AddRaycastListener(*this, [self](engine::RaycastReporter& r) {
            if (ColDetect* body = self.Get()) body->RaycastHandler(r);
        });
    }
    // The body starts at the lower limit, so a negative strip met before any growth ends the run
    // at once: ScaleDownStep finds the size already at _minScale.
    GetTransform().SetLocalScale(glm::vec3(_minScale));
    if (engine::WorldText* label = LevelUpText.Get()) {
        _defaultTextScale = label->GetTransform().LocalScale();
        label->SetColor(_neutralColor);
    }
}

void ColDetect::OnDestroy() {
    KillAllTweens();
}

// One axis is enough because the scale stays uniform: OnStart sets the three axes alike, and the
// steps add or take the same amount on each.
float ColDetect::Size() const {
    return GetTransform().LocalScale().x;
}

int ColDetect::WeightLevelOf(float size) {
    // Sizes reached by repeated float steps sit a hair off the decimal value they stand for
    // (0.5 + 50 × 0.01 is 1.0000001f); without the allowance such a size would read a whole Kg
    // more than the same size typed in.
    constexpr double ALLOWANCE_KG = 1e-3;
    // Size 0.5 gives 30 - 29 - 0.001 = 0.999, rounded up to 1; size 1 gives 30.999, so 31. One Kg
    // is thus 1/60 of size, and smaller sizes than 0.5 are held at 1.
    const double kg = std::ceil(60.0 * static_cast<double>(size) - 29.0 - ALLOWANCE_KG);
    return kg < 1.0 ? 1 : static_cast<int>(kg);
}

// --- surfaces ------------------------------------------------------------------------------------

void ColDetect::RaycastHandler(engine::RaycastReporter& reporter) {
    if (_isDestroyed) return;
    const auto& hits = reporter.Hits();
    // Only the first hit decides. A report without one leaves the flags and loops as they were;
    // ending a strip's effect is ExitRay's work.
    if (hits.empty() || !hits.front().collider) return;
    const engine::LayerTable* layers = engine::Services::Get<engine::LayerTable>();
    if (!layers) return;
    // Strips are told apart by layer name, so the layer table must spell the names exactly as the
    // constants do. On another layer neither branch runs, and a loop already going continues.
    const std::string& layer = layers->LayerToName(hits.front().collider->Owner().Layer());

    // The two flags say which surface may still trigger. A strip clears its own flag and sets the
    // other one, so repeated reports over the same strip do not restart its loop, while a direct
    // change from one kind of strip to the other still counts.
    if (layer == POSITIVE_LAYER && _isCollidingPos) {
        _isCollidingPos = false;
        _isCollidingNeg = true;
        PlayEffect(_collectParticle);
        PlayEffect(_collectEmissionParticle);
        StopEffect(_meltParticle);
        StopEffect(_meltParticleLeft);
        StopEffect(_meltParticleRight);
        ChangeKGTextColor(_goodJellyColor);
        StartKGTextBreathingLoop();
        PlayHaptic(engine::HapticImpact::Light, true);
        // The opposite loop has to go first: both drive the same scale towards fixed end values
        // and would pull against each other.
        KillScaleDownLoop();
        StartScaleUpLoop();
    } else if (layer == NEGATIVE_LAYER && _isCollidingNeg) {
        _isCollidingPos = true;
        _isCollidingNeg = false;
        StopEffect(_collectParticle);
        StopEffect(_collectEmissionParticle);
        PlayEffect(_meltParticle);
        PlayEffect(_meltParticleLeft);
        PlayEffect(_meltParticleRight);
        ChangeKGTextColor(_badJellyColor);
        StopKGTextBreathingLoop();
        PlayHaptic(engine::HapticImpact::Medium, true);
        KillScaleUpLoop();
        // Each step takes twice _scaleSize over 5 × _scaleSize seconds and then rests as long.
        // With _scaleSize 0.02 and no distance ratio, that is 0.04 per 0.2 s, or 0.2 a second;
        // growth adds 0.02 per 0.12 s, about 0.17 a second.
        StartScaleDownLoop(2.0f * _scaleSize, 5.0f * _scaleSize);
    }
}

void ColDetect::ExitRay() {
    if (_isDestroyed) return;
    KillScaleUpLoop();
    KillScaleDownLoop();
    // Arms both surfaces again, so the next strip counts even when it is of the same kind as the
    // last.
    _isCollidingPos = true;
    _isCollidingNeg = true;
    StopEffect(_collectParticle);
    StopEffect(_meltParticle);
    StopEffect(_meltParticleLeft);
    StopEffect(_meltParticleRight);
    StopEffect(_collectEmissionParticle);
    StopKGTextBreathingLoop();
    ChangeKGTextColor(_neutralColor);
}

// --- loops ---------------------------------------------------------------------------------------

void ColDetect::StartScaleUpLoop() {
    if (_isDestroyed) return;
    KillScaleUpLoop();
    PlayHaptic(engine::HapticImpact::Light, false);
    // The amount is worked out once and handed from step to step, so distance covered while the
    // loop runs does not change it.
    ScaleUpStep(CalculateDistanceBasedScale(_scaleSize, false, true));
}

// With _maxScale 1, a body at 0.99 and an amount of 0.02, this step still runs and ends at 1.01;
// the next call returns and the loop is over.
void ColDetect::ScaleUpStep(float amount) {
    // The limit is tested before the step, so the last step may end above _maxScale.
    if (_isDestroyed || Size() >= _maxScale) return;
    PositionStepDown(_changeZ);
    LocalScaleUp(_scaleSize, 5.0f * _scaleSize);
    const engine::Ref<ColDetect> self(this);
    // The sequence's last callback calls ScaleUpStep again, which stores the next sequence in the
    // same handle. Killing the current handle therefore ends the whole chain. The end scale is
    // taken from the scale at the start of this step.
    _scaleUpLoop =
        engine::Tweens::Of(GetEngine())
            .CreateSequence()
            .Append(ScaleBodyTo(GetTransform().LocalScale() + glm::vec3(amount), _scaleSize))
            .AppendCallback([self] {
                if (ColDetect* body = self.Get(); body && !body->_isDestroyed)
                    body->UpdateLevelAndCollider();
            })
            .AppendInterval(5.0f * _scaleSize)
            .AppendCallback([self, amount] {
                if (ColDetect* body = self.Get(); body && !body->_isDestroyed)
                    body->ScaleUpStep(amount);
            })
            .SetTarget(self);
}

void ColDetect::StartScaleDownLoop(float scaleSize, float scaleTime) {
    if (_isDestroyed) return;
    KillScaleDownLoop();
    ScaleDownStep(scaleSize, scaleTime, CalculateDistanceBasedScale(scaleSize, false, true));
}

void ColDetect::ScaleDownStep(float scaleSize, float scaleTime, float amount) {
    if (_isDestroyed) return;
    // Equality counts here but not in the test after the tween: a step that lands exactly on
    // _minScale still plays its pause, and the run ends on the next call.
    if (Size() <= _minScale) {
        FinishGame();
        return;
    }
    PositionStepUp(_changeZ);
    LocalScaleDown(scaleSize, scaleTime);
    const engine::Ref<ColDetect> self(this);
    _scaleDownLoop =
        engine::Tweens::Of(GetEngine())
            .CreateSequence()
            .Append(ScaleBodyTo(GetTransform().LocalScale() - glm::vec3(amount), scaleTime))
            .AppendCallback([self] {
                ColDetect* body = self.Get();
                if (!body || body->_isDestroyed) return;
                body->UpdateLevelAndCollider();
                // Ends the run as soon as the shrink has passed the limit, without waiting for the
                // pause. FinishGame kills this sequence through ExitRay, so its last callback
                // starts no further step.
                if (body->Size() < body->_minScale) body->FinishGame();
            })
            .AppendInterval(scaleTime)
            .AppendCallback([self, scaleSize, scaleTime, amount] {
                if (ColDetect* body = self.Get(); body && !body->_isDestroyed)
                    body->ScaleDownStep(scaleSize, scaleTime, amount);
            })
            .SetTarget(self);
}

void ColDetect::KillScaleUpLoop() {
    if (_scaleUpLoop.IsActive()) _scaleUpLoop.Kill();
}

void ColDetect::KillScaleDownLoop() {
    if (_scaleDownLoop.IsActive()) _scaleDownLoop.Kill();
}

// --- one-shot changes ----------------------------------------------------------------------------

void ColDetect::ScaleUpTrigger(float scaleSize) {
    if (_isDestroyed) return;
    // The growth loop would write the same scale as the tween below. It does not resume by itself:
    // its flag stays cleared until ExitRay or a negative strip sets it.
    KillScaleUpLoop();
    PlayHaptic(engine::HapticImpact::Medium, false);
    PositionStepDown(_changeZ);
    LocalScaleUp(scaleSize, scaleSize);
    const engine::Ref<ColDetect> self(this);
    // The one argument is both amount and duration: 0.2 adds 0.2 to each axis over 0.2 seconds.
    // The distance ratio is not applied to this growth.
    ScaleBodyTo(GetTransform().LocalScale() + glm::vec3(scaleSize), scaleSize).OnComplete([self] {
        ColDetect* body = self.Get();
        if (!body || body->_isDestroyed) return;
        body->UpdateLevelAndCollider();
        body->PlayGoodJellyTextAnimation();
    });
}

void ColDetect::ScaleDownLevelEnd(float scaleSize, float scaleTime) {
    if (_isDestroyed) return;
    // The distance ratio changes only how much is lost; the label call and the tween keep the
    // caller's scaleTime.
    const float amount = CalculateDistanceBasedScale(scaleSize, false, true);
    PlayHaptic(engine::HapticImpact::Medium, false);
    PositionStepUp(_changeZ);
    LocalScaleDown(scaleSize, scaleTime);
    const engine::Ref<ColDetect> self(this);
    ScaleBodyTo(GetTransform().LocalScale() - glm::vec3(amount), scaleTime).OnComplete([self] {
        ColDetect* body = self.Get();
        if (!body || body->_isDestroyed) return;
        body->UpdateLevelAndCollider();
        body->PlayBadJellyTextAnimation();
        // Only a size below the limit ends the run here. With _minScale 0.5 and an amount of 0.25,
        // a body at 0.75 stops at 0.5 and plays on, while one at 0.7 drops to 0.45 and finishes.
        if (body->Size() < body->_minScale) body->FinishGame();
    });
}

void ColDetect::SmashScaleDown() {
    if (_isDestroyed) return;
    // With a distance ratio of 1.2 the hit takes 0.3 instead of 0.25; the z shift and the duration
    // do not grow with it.
    const float amount = CalculateDistanceBasedScale(SMASH_SCALE, false, true);
    PlayHaptic(engine::HapticImpact::Medium, true);
    PositionStepUp(_changeZ + SMASH_EXTRA_Z);
    LocalScaleDown(SMASH_SCALE, SMASH_SCALE);
    const engine::Ref<ColDetect> self(this);
    ScaleBodyTo(GetTransform().LocalScale() - glm::vec3(amount), SMASH_DURATION).OnComplete([self] {
        ColDetect* body = self.Get();
        if (!body || body->_isDestroyed) return;
        body->UpdateLevelAndCollider();
        body->PlayBadJellyTextAnimation();
        if (body->Size() < body->_minScale) body->FinishGame();
    });
}

// `end` is an absolute scale, so callers add to or subtract from the scale they read at the moment
// of the call. Nothing here clamps it to _minScale or _maxScale.
engine::Tween ColDetect::ScaleBodyTo(const glm::vec3& end, float duration) {
    return engine::DoScale(GetTransform(), end, duration).SetEase(engine::Ease::Linear);
}

void ColDetect::PositionStepDown(float changeZ) {
    engine::Transform& body = GetTransform();
    const glm::vec3 p = body.LocalPosition();
    // Taking x and y from themselves leaves both at 0, so only z carries the shift: (0.2, 0.1, 1)
    // with a changeZ of 0.05 becomes (0, 0, 0.95). The model is then given the same local
    // position.
    body.SetLocalPosition(p - glm::vec3(p.x, p.y, changeZ));
    if (engine::Transform* model = _animChar.Get()) model->SetLocalPosition(body.LocalPosition());
}

void ColDetect::PositionStepUp(float changeZ) {
    engine::Transform& body = GetTransform();
    const glm::vec3 p = body.LocalPosition();
    body.SetLocalPosition(p + glm::vec3(p.x, p.y, changeZ));
    if (engine::Transform* model = _animChar.Get()) model->SetLocalPosition(body.LocalPosition());
}

// --- level, collider and step size ---------------------------------------------------------------

void ColDetect::UpdateLevelAndCollider() {
    if (_isDestroyed) return;
    // Called when a scale tween has ended, so these values are refreshed once per step and not on
    // every frame of it. A size of 1 gives level 31 and a radius of 0.5.
    const float size = Size();
    _level = WeightLevelOf(size);
    // The field only takes a capsule, so a collider of another shape never gets this far.
    if (engine::CapsuleCollider* capsule = _charCollider.Get()) capsule->SetRadius(0.5f * size);
    if (engine::Transform* model = _animChar.Get())
        model->SetLocalScale(GetTransform().LocalScale());
}

// Enlarges a step by the runner's sideways travel, using the ratio (forward + lateral ×
// multiplier) / forward. When the feature is off, no runner is found or the run is still too
// short, the base amount comes back unchanged, so callers need no special case.
float ColDetect::CalculateDistanceBasedScale(float baseScaleSize, bool /*isPositiveJelly*/,
                                             bool isContinuousJelly) {
    if (!_useDistanceBasedJelly || !isContinuousJelly) return baseScaleSize;
    // One scene scan per loop start or one-shot shrink, never per step.
    const auto* runner = GetEngine().FindFirstObjectOfType<SimpleSplinePlayer>();
    if (!runner || !runner->IsDistanceBasedJellyEnabled()) return baseScaleSize;
    const float forward = runner->GetForwardDistanceTraveled();
    // Also keeps the ratio's divisor away from zero.
    if (!(forward > 0.1f)) return baseScaleSize;
    const float lateral = runner->GetLateralDistanceTraveled();
    // With a base of 0.02, forward 10, lateral 4 and a multiplier of 1.5, the weighted part is 6,
    // the total 16 and the ratio 1.6, which gives a step of 0.032.
    const float weighted = lateral * _lateralDistanceMultiplier;
    const float total = forward + weighted;
    const float ratio = total / forward;
    const float finalScale = baseScaleSize * ratio;
    engine::FormatTo(
        _distanceLine,
        "Distance Ratio - Forward: {0:F2}, Lateral: {1:F2} (\u00D7{2:F1} = {3:F2}), Total: {4:F2}, "
        "Ratio: {5:F2}, Final Scale: {6:F4}",
        forward, lateral, _lateralDistanceMultiplier, weighted, total, ratio, finalScale);
    engine::Log::Info(_distanceLine);
    return finalScale;
}

// --- end of the run ------------------------------------------------------------------------------

void ColDetect::FinishGame() {
    if (_isDestroyed || _isFinished) return;
    // A one-shot shrink still in flight when a loop ended the run lands here again; a second pass
    // would publish a second outcome and open a second result screen.
    _isFinished = true;
    GameEvents::InvokePlaySounds(Sounds::FailExplosion);
    if (engine::WorldText* label = LevelUpText.Get()) label->Owner().SetActive(false);
    if (engine::Transform* carrier = _deformParticle.Get())
        if (auto* effect = carrier->Owner().GetComponent<engine::ParticleSystem>()) effect->Pause();
    StopEffect(_meltParticleLeft);
    StopEffect(_meltParticleRight);
    StopEffect(_flameParticleLeft);
    StopEffect(_flameParticleRight);
    StopEffect(_smashParticle);
    StopEffect(_collectParticle);
    StopEffect(_meltParticle);
    StopEffect(_collectEmissionParticle);
    PlayEffect(_exlplodeParticle);
    if (engine::CapsuleCollider* collider = _charCollider.Get()) collider->SetEnabled(false);
    if (engine::SkinnedMeshRenderer* mesh = _charMesh.Get()) {
        mesh->SetEnabled(false);
        mesh->Owner().SetActive(false);
    }
    // ExitRay arms both surface flags again, and RaycastHandler tests _isDestroyed but not
    // _isFinished. The reporter is therefore switched off, since another hit report would start a
    // loop on a finished body.
    if (engine::RaycastReporter* reporter = _raycastEvent.Get()) reporter->SetEnabled(false);
    ExitRay();
    // The same shrinking away is a win when _isLevelEnd is set and a loss otherwise. The outcome
    // goes out last, so its subscribers meet a body whose loops and collider are already off.
    if (_isLevelEnd) {
        GameEvents::InvokeLevelSuccess();
    } else {
        GameEvents::InvokeGameOver();
    }
}

void ColDetect::KillAllTweens() {
    // Set before anything is killed, so a callback that still comes through sees the flag and
    // returns.
    _isDestroyed = true;
    KillScaleUpLoop();
    KillScaleDownLoop();
    if (_kgTextBreathingLoop.IsActive()) _kgTextBreathingLoop.Kill();
    if (_labelColorTween.IsActive()) _labelColorTween.Kill();
    engine::TweenSystem& tweens = engine::Tweens::Of(GetEngine());
    // The one-shot scale tweens leave no handle behind, so they are reached through the transform
    // they animate.
    tweens.Kill(engine::Ref<engine::Object>(&GetTransform()));
    if (engine::Transform* carrier = _deformParticle.Get())
        tweens.Kill(engine::Ref<engine::Object>(carrier));
    for (const engine::Ref<engine::ParticleSystem>* effect :
         {&_collectParticle, &_meltParticle, &_meltParticleLeft, &_meltParticleRight,
          &_smashParticle, &_flameParticleLeft, &_flameParticleRight, &_collectEmissionParticle})
        if (engine::ParticleSystem* p = effect->Get())
            tweens.Kill(engine::Ref<engine::Object>(&p->GetTransform()));
    if (engine::WorldText* label = LevelUpText.Get()) {
        // The label and its transform are separate tween targets, so each needs its own kill.
        tweens.Kill(engine::Ref<engine::Object>(label));
        tweens.Kill(engine::Ref<engine::Object>(&label->GetTransform()));
    }
    if (engine::RaycastReporter* reporter = _raycastEvent.Get())
        if (_raycastListener != 0) reporter->RemoveListener(_raycastListener);
    // An id of 0 means no listener. Clearing it lets this method run again, as when OnDestroy
    // follows an earlier call, without removing a listener twice.
    _raycastListener = 0;
}

// --- reflection ----------------------------------------------------------------------------------

void ColDetect::Reflect(engine::TypeBuilder<ColDetect>& type) {
    // Members that change during a run, such as _level and _isFinished, are registered with State,
    // and references and tuning values with Field. The loop handles, the listener id and the log
    // buffer are not registered. The texts repeat the members' spelling, _exlplodeParticle
    // included, so a rename has to cover both.
    type.Field<&ColDetect::_charMesh>("_charMesh")
        .Field<&ColDetect::_charCollider>("_charCollider")
        .Field<&ColDetect::_raycastEvent>("_raycastEvent")
        .Field<&ColDetect::_collectParticle>("_collectParticle")
        .Field<&ColDetect::_meltParticle>("_meltParticle")
        .Field<&ColDetect::_meltParticleLeft>("_meltParticleLeft")
        .Field<&ColDetect::_meltParticleRight>("_meltParticleRight")
        .Field<&ColDetect::_smashParticle>("_smashParticle")
        .Field<&ColDetect::_flameParticleLeft>("_flameParticleLeft")
        .Field<&ColDetect::_flameParticleRight>("_flameParticleRight")
        .Field<&ColDetect::_exlplodeParticle>("_exlplodeParticle")
        .Field<&ColDetect::_collectEmissionParticle>("_collectEmissionParticle")
        .Field<&ColDetect::_deformParticle>("_deformParticle")
        .Field<&ColDetect::_animChar>("_animChar")
        .Field<&ColDetect::LevelUpText>("LevelUpText")
        .Field<&ColDetect::_goodJellyColor>("_goodJellyColor")
        .Field<&ColDetect::_badJellyColor>("_badJellyColor")
        .Field<&ColDetect::_neutralColor>("_neutralColor")
        .Field<&ColDetect::_colorChangeDuration>("_colorChangeDuration")
        .Field<&ColDetect::_useDistanceBasedJelly>("_useDistanceBasedJelly")
        .Field<&ColDetect::_lateralDistanceMultiplier>("_lateralDistanceMultiplier")
        .State<&ColDetect::_defaultTextScale>("_defaultTextScale")
        .Field<&ColDetect::playerController>("playerController")
        .Field<&ColDetect::_joint>("_joint")
        .State<&ColDetect::_isCollidingPos>("_isCollidingPos")
        .State<&ColDetect::_isCollidingNeg>("_isCollidingNeg")
        .Field<&ColDetect::_scaleSize>("_scaleSize")
        .Field<&ColDetect::_minScale>("_minScale")
        .Field<&ColDetect::_maxScale>("_maxScale")
        .State<&ColDetect::_changeZ>("_changeZ")
        .State<&ColDetect::_level>("_level")
        .State<&ColDetect::_isLevelEnd>("_isLevelEnd")
        .State<&ColDetect::_multiplier>("_multiplier")
        .Field<&ColDetect::_collectDiamonds>("_collectDiamonds")
        .State<&ColDetect::_isDestroyed>("_isDestroyed")
        .State<&ColDetect::_isFinished>("_isFinished")
        .Operation<&ColDetect::ExitRay>("ExitRay")
        .Operation<&ColDetect::FinishGame>("FinishGame")
        .Operation<&ColDetect::KillScaleUpLoop>("KillScaleUpLoop")
        .Operation<&ColDetect::KillScaleDownLoop>("KillScaleDownLoop")
        .Operation<&ColDetect::SmashScaleDown>("SmashScaleDown")
        .Operation<&ColDetect::ResetKGTextColor>("ResetKGTextColor")
        .Operation<&ColDetect::LevelEndParticle>("LevelEndParticle")
        .Operation<&ColDetect::SendActionDiamonds>("SendActionDiamonds");
}
