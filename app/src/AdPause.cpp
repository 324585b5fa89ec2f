// Pauses the game under a full-screen ad and resumes it exactly as it was.
#include "app/src/AdPause.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/services/AdSimulation.h"

namespace app {

void AdPause::SetAudioPaused(engine::Engine& engine, bool paused) {
    if (auto* audio = engine.GetSystem<engine::AudioSystem>())
        if (audio->Backend()) audio->Backend()->SetPaused(paused);
}

void AdPause::OnAnimationPhase(engine::Engine& engine, float, float) {
    const bool showing = _simulation.Showing() != nullptr;
    if (showing == _pausing) return;
    _pausing = showing;
    if (showing) {
        _savedTimeScale = engine.GetTime().timeScale;
        engine.SetTimeScale(0.0f);
        SetAudioPaused(engine, true);
    } else {
        engine.SetTimeScale(_savedTimeScale);
        SetAudioPaused(engine, false);
    }
}

void AdPause::OnApplicationPause(engine::Engine& engine, bool paused) {
    // The audio system resumes the device when the window comes back; under an ad it stays
    // paused. Systems hear of the pause in the order they were added, and this one comes after.
    if (!paused && _pausing) SetAudioPaused(engine, true);
}

}  // namespace app
