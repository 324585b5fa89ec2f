// Wobble engine — the engine system that owns the chosen audio back end.
#include "engine/audio/AudioSystem.h"

#include "engine/core/Engine.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend) : _backend(std::move(backend)) {}

void AudioSystem::OnEndOfFrame(Engine& engine) {
    if (_backend) _backend->Update(engine.GetTime().unscaledDeltaTime);
}

void AudioSystem::OnApplicationPause(Engine& /*engine*/, bool paused) {
    if (_backend) _backend->SetPaused(paused);
}

}  // namespace engine
