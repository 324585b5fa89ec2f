// Pauses the game under a full-screen ad and resumes it exactly as it was.
#pragma once

#include "engine/core/EngineSystem.h"

namespace engine {
class AdSimulation;
}

namespace app {

/// While the simulated network shows a full-screen ad, the game's time scale is 0 and its audio
/// is paused; when the ad closes, the time scale the game had before comes back (a settings
/// panel that was open stays paused) and the audio plays on. Runs in the animation phase after
/// the service pump, so the frame in which an ad opens or closes is the last or the first one
/// that moves.
class AdPause final : public engine::EngineSystem {
public:
    explicit AdPause(const engine::AdSimulation& simulation) : _simulation(simulation) {}

    void OnAnimationPhase(engine::Engine& engine, float scaledDelta, float realDelta) override;
    void OnApplicationPause(engine::Engine& engine, bool paused) override;

    bool Pausing() const { return _pausing; }

private:
    void SetAudioPaused(engine::Engine& engine, bool paused);

    const engine::AdSimulation& _simulation;
    bool _pausing = false;
    float _savedTimeScale = 1.0f;
};

}  // namespace app
