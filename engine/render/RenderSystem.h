// Wobble engine — the engine system that hands each frame to the chosen render back end.
#pragma once

#include <memory>

#include "engine/core/EngineSystem.h"
#include "engine/render/RenderBackend.h"

namespace engine {

/// Owns the render back end and calls BeginFrame, DrawScene and EndFrame in the render phase.
/// Without a back end (or with the null one) a frame costs nothing.
class RenderSystem final : public EngineSystem {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend = nullptr);

    RenderBackend* Backend() const { return _backend.get(); }
    void SetBackend(std::unique_ptr<RenderBackend> backend) { _backend = std::move(backend); }

    void OnRenderPhase(Engine& engine) override;

private:
    std::unique_ptr<RenderBackend> _backend;
};

}  // namespace engine
