// Wobble engine — the engine system that owns the chosen audio back end.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

namespace engine {

/// Audio sources reach the back end through this system (`engine.GetSystem<AudioSystem>()`);
/// without the system, or without a back end, sources play nothing and say nothing. Advances
/// the back end by real time at the end of every frame.
class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);

    AudioBackend* Backend() const { return _backend.get(); }
    void SetBackend(std::unique_ptr<AudioBackend> backend) { _backend = std::move(backend); }

    void OnEndOfFrame(Engine& engine) override;
    void OnApplicationPause(Engine& engine, bool paused) override;

private:
    std::unique_ptr<AudioBackend> _backend;
};

}  // namespace engine
