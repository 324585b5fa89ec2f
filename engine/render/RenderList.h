// Wobble engine — what a frame draws, gathered from the engine in one pass.
#pragma once

#include <vector>

namespace engine {

class Camera;
class Engine;
class ParticleSystem;
class Renderer;
class WorldText;

/// The drawable components of a frame, each list in creation order (cameras by depth). Only
/// components that are enabled on active objects are listed. The vectors are kept between
/// frames, so gathering into the same list every frame does not allocate once warmed up.
struct RenderList {
    std::vector<Camera*> cameras;
    std::vector<Renderer*> renderers;
    std::vector<ParticleSystem*> particleSystems;  ///< those with live particles
    std::vector<WorldText*> texts;

    void Clear();
    /// Fills the lists from `engine`; pointers are valid until the scene changes.
    void Gather(const Engine& engine);
};

}  // namespace engine
