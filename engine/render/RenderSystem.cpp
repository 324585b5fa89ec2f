// Wobble engine — the engine system that hands each frame to the chosen render back end.
#include "engine/render/RenderSystem.h"

namespace engine {

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend) : _backend(std::move(backend)) {}

void RenderSystem::OnRenderPhase(Engine& engine) {
    if (!_backend) return;
    _backend->BeginFrame(engine);
    _backend->DrawScene(engine);
    _backend->EndFrame(engine);
}

}  // namespace engine
