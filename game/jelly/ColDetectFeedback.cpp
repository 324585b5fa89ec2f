// Wobble — the jelly body's feedback: the weight label, its colours and pops, the effects that
// follow the body's size, the haptic gate and the bus requests.
#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Services.h"
#include "engine/core/TextFormat.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/WorldText.h"
#include "engine/tween/ColorTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenSystem.h"
#include "game/flow/GameEvents.h"
#include "game/jelly/ColDetect.h"
#include "game/jelly/PlayerContact.h"
#include "game/jelly/WeightText.h"

using engine::SameColor;
using tz::vesk::game::GameEvents;

/// One step of a label pop: a multiple of the label's base scale reached over `duration`.
struct ColDetect::PopStep {
    // A multiple of _defaultTextScale, not of the scale the step before reached, so factors do not
    // compound: 1.08 followed by 0.96 ends at 0.96 of the base size.
    float factor;
    float duration;
    engine::Ease ease;
};

// --- label ---------------------------------------------------------------------------------------

void ColDetect::OnLateUpdate() {
    if (_isDestroyed) return;
    engine::WorldText* label = LevelUpText.Get();
    // The id is compared as well as the level, so a label put in place of another gets its text
    // even when the weight has not changed.
    if (!label || (label->Id() == _shownLabel && _level == _shownLevel)) return;
    label->SetText(std::string(WeightText(_level).View()));
    _shownLabel = label->Id();
    _shownLevel = _level;
}

// Besides the fade, this picks the pop by comparing the target with the three configured colours
// in order. If two of them are set to the same value, the earlier test wins; a colour that matches
// none fades without a pop.
void ColDetect::ChangeKGTextColor(const engine::Color& targetColor) {
    engine::WorldText* label = LevelUpText.Get();
    if (!label || _isDestroyed) return;
    // Two live fades would both write the label's colour. The new one reads its start from the
    // label, so it carries on from whatever shade the old one had reached.
    if (_labelColorTween.IsActive()) _labelColorTween.Kill();
    // The fade can outlive the label, so its callbacks hold this reference and test it on each use
    // instead of keeping the raw pointer.
    const engine::Ref<engine::WorldText> text(label);
    _labelColorTween = engine::DoColor(
                           engine::Tweens::Of(GetEngine()), engine::Ref<engine::Object>(label),
                           [text] { return text ? text->GetColor() : engine::Color::White(); },
                           [text](const engine::Color& c) {
                               if (text) text->SetColor(c);
                           },
                           targetColor, _colorChangeDuration)
                           .SetEase(engine::Ease::OutQuad);
    if (SameColor(targetColor, _goodJellyColor)) {
        PlayGoodJellyTextAnimation();
    } else if (SameColor(targetColor, _badJellyColor)) {
        PlayBadJellyTextAnimation();
    } else if (SameColor(targetColor, _neutralColor)) {
        PlayNeutralTextAnimation();
    }
}

// Chains the steps one after another. A pop that is cut short leaves the label between sizes, and
// the next starts from there, so the last step needs the factor 1.0 to bring the label back to its
// base scale.
void ColDetect::PlayLabelPop(const PopStep* steps, int count) {
    engine::WorldText* label = LevelUpText.Get();
    if (!label || _isDestroyed) return;
    engine::Transform& transform = label->GetTransform();
    engine::TweenSystem& tweens = engine::Tweens::Of(GetEngine());
    tweens.Kill(engine::Ref<engine::Object>(&transform));
    engine::Sequence pop = tweens.CreateSequence();
    for (int i = 0; i < count; ++i)
        pop.Append(
            engine::DoScale(transform, _defaultTextScale * steps[i].factor, steps[i].duration)
                .SetEase(steps[i].ease));
    // Targeted at the label's transform, so the next pop (which kills that transform's tweens)
    // cuts this one short.
    pop.SetTarget(engine::Ref<engine::Object>(&transform));
}

// Swells first, then dips: with a base scale of 1 the label goes to 1.08, 0.96 and 1.0 in 0.12 +
// 0.08 + 0.1 = 0.3 seconds.
void ColDetect::PlayGoodJellyTextAnimation() {
    static constexpr PopStep steps[] = {{1.08f, 0.12f, engine::Ease::OutQuad},
                                        {0.96f, 0.08f, engine::Ease::InQuad},
                                        {1.0f, 0.1f, engine::Ease::OutQuad}};
    PlayLabelPop(steps, 3);
}

void ColDetect::PlayBadJellyTextAnimation() {
    static constexpr PopStep steps[] = {{0.9f, 0.1f, engine::Ease::InQuad},
                                        {1.2f, 0.1f, engine::Ease::OutQuad},
                                        {1.0f, 0.1f, engine::Ease::InOutQuad}};
    PlayLabelPop(steps, 3);
}

// Has no bounce: it drops a running pop and eases the label from its current scale to the base.
void ColDetect::PlayNeutralTextAnimation() {
    engine::WorldText* label = LevelUpText.Get();
    if (!label || _isDestroyed) return;
    engine::Transform& transform = label->GetTransform();
    engine::Tweens::Of(GetEngine()).Kill(engine::Ref<engine::Object>(&transform));
    engine::DoScale(transform, _defaultTextScale, 0.2f).SetEase(engine::Ease::OutQuad);
}

// One cycle lasts 0.8 seconds, half towards 1.15 and half towards 0.9 of the base scale, and
// repeats until the sequence is killed.
void ColDetect::StartKGTextBreathingLoop() {
    engine::WorldText* label = LevelUpText.Get();
    if (!label || _isDestroyed) return;
    // The handle is overwritten below, so a loop still running must be killed first or nothing
    // here could stop it later.
    StopKGTextBreathingLoop();
    engine::Transform& transform = label->GetTransform();
    // No target: killing the label transform's tweens (the pops do) must leave the breathing on.
    _kgTextBreathingLoop = engine::Tweens::Of(GetEngine())
                               .CreateSequence()
                               .Append(engine::DoScale(transform, _defaultTextScale * 1.15f, 0.4f)
                                           .SetEase(engine::Ease::OutQuad))
                               .Append(engine::DoScale(transform, _defaultTextScale * 0.9f, 0.4f)
                                           .SetEase(engine::Ease::OutQuad))
                               .SetLoops(engine::INFINITE_LOOPS, engine::LoopType::Restart);
}

// The kill comes before the label check, so the loop ends even when the label is gone or the
// component is being destroyed; only the easing back to base size is then skipped.
void ColDetect::StopKGTextBreathingLoop() {
    if (_kgTextBreathingLoop.IsActive()) _kgTextBreathingLoop.Kill();
    engine::WorldText* label = LevelUpText.Get();
    if (!label || _isDestroyed) return;
    engine::DoScale(label->GetTransform(), _defaultTextScale, 0.2f).SetEase(engine::Ease::OutQuad);
}

// --- effects -------------------------------------------------------------------------------------

void ColDetect::LocalScaleUp(float scaleSize, float scaleTime) {
    ScaleEffects(scaleSize, scaleTime);
}

void ColDetect::LocalScaleDown(float scaleSize, float scaleTime) {
    // Shrinking is growth by a negative amount: 0.25 here takes 0.25 off the carriers and 0.125
    // off the side effects.
    ScaleEffects(-scaleSize, scaleTime);
}

void ColDetect::ScaleEffects(float amount, float scaleTime) {
    if (_isDestroyed) return;
    // The body-sized carriers change by the body's base step, the side effects by half of it;
    // all with the tween facility's default curve.
    const auto grow = [scaleTime](engine::Transform& t, float by) {
        // The amount is added equally to all three axes, and the end is fixed from the scale at
        // the moment of the call.
        engine::DoScale(t, t.LocalScale() + glm::vec3(by), scaleTime);
    };
    if (engine::Transform* carrier = _deformParticle.Get()) grow(*carrier, amount);
    if (engine::ParticleSystem* p = _collectEmissionParticle.Get()) grow(p->GetTransform(), amount);
    for (const engine::Ref<engine::ParticleSystem>* effect :
         {&_collectParticle, &_meltParticle, &_smashParticle, &_flameParticleLeft,
          &_flameParticleRight, &_meltParticleLeft, &_meltParticleRight})
        if (engine::ParticleSystem* p = effect->Get()) grow(p->GetTransform(), 0.5f * amount);
}

void ColDetect::LevelEndParticle() {
    if (_isDestroyed) return;
    for (auto* effect : {&_collectParticle, &_collectEmissionParticle})
        if (engine::ParticleSystem* p = effect->Get()) p->Stop();
    for (auto* effect : {&_meltParticle, &_meltParticleLeft, &_meltParticleRight})
        if (engine::ParticleSystem* p = effect->Get()) p->Play();
    // Only the flags change here; no loop is started or stopped. With shrinking disarmed, another
    // "Negative" report starts nothing until the flag is set again.
    _isCollidingPos = true;
    _isCollidingNeg = false;
}

// --- haptics and the bus -------------------------------------------------------------------------

bool ColDetect::IsHapticEnabled() const {
    return tz::vesk::game::IsHapticPreferenceOn();
}

// An ungated impact ignores the player's preference. Without a registered haptics service the call
// does nothing.
void ColDetect::PlayHaptic(engine::HapticImpact impact, bool gated) {
    if (gated && !IsHapticEnabled()) return;
    if (engine::Haptics* haptics = engine::Services::Get<engine::Haptics>()) haptics->Play(impact);
}

void ColDetect::SetActionSounds(tz::vesk::game::Sounds sound) {
    GameEvents::InvokePlaySounds(sound);
}

// Only notifies the bus: _collectDiamonds stays as it is, so a caller that also wants the count
// raised must use SetCollectDiamonds.
void ColDetect::SendActionDiamonds() {
    GameEvents::InvokeCollectDiamond();
}
