// Wobble — plays the particle systems of its object when a level is won (the confetti).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

/// Plays the ParticleSystem on its object, and those of its children, on level success. Only
/// draws: particles have their own random source, so the run's outcome and the game's log are
/// the same with or without it.
class LevelSuccessEffect : public engine::Component {
public:
    // Bus handler.
    void OnLevelSuccess();

    static void Reflect(engine::TypeBuilder<LevelSuccessEffect>& type);

protected:
    void OnStart() override;
    void OnDestroy() override;
};
