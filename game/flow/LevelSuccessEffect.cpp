// Wobble — plays the particle systems of its object when a level is won (the confetti).
#include "game/flow/LevelSuccessEffect.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/GameEvents.h"

using tz::vesk::game::GameEvents;

void LevelSuccessEffect::OnStart() {
    GameEvents::OnLevelSuccess.Add<&LevelSuccessEffect::OnLevelSuccess>(*this);
}

void LevelSuccessEffect::OnDestroy() {
    GameEvents::OnLevelSuccess.Remove<&LevelSuccessEffect::OnLevelSuccess>(*this);
}

void LevelSuccessEffect::OnLevelSuccess() {
    if (auto* effect = Owner().GetComponent<engine::ParticleSystem>()) effect->Play();
}

void LevelSuccessEffect::Reflect(engine::TypeBuilder<LevelSuccessEffect>& /*type*/) {}
