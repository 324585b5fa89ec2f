// Wobble engine — registration of the render module's component types.
#pragma once

namespace engine {

/// Registers Camera, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer, ParticleSystem,
/// WorldText and Animator (and the abstract Renderer) by their class names. Idempotent.
void RegisterRenderTypes();

}  // namespace engine
