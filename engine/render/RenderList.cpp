// Wobble engine — what a frame draws, gathered from the engine in one pass.
#include "engine/render/RenderList.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldText.h"

namespace engine {

// Sorts an engine's live components into per-kind lists of plain pointers for drawing. Gather
// empties the lists first, so one RenderList can be reused each frame, and the pointers do not
// keep their components alive.
void RenderList::Clear() {
    cameras.clear();
    renderers.clear();
    particleSystems.clear();
    texts.clear();
}

void RenderList::Gather(const Engine& engine) {
    Clear();
    for (Component* component : engine.AllComponents()) {
        if (component->IsReleased() || !component->IsActiveAndEnabled()) continue;
        if (auto* renderer = dynamic_cast<Renderer*>(component)) {
            renderers.push_back(renderer);
        } else if (auto* system = dynamic_cast<ParticleSystem*>(component)) {
            // Systems without particles are left out, whether or not they are playing.
            if (system->ParticleCount() > 0) particleSystems.push_back(system);
        } else if (auto* text = dynamic_cast<WorldText*>(component)) {
            texts.push_back(text);
        } else if (auto* camera = dynamic_cast<Camera*>(component)) {
            cameras.push_back(camera);
        }
    }
    // A stable sort keeps cameras of equal depth in the order the engine listed them, so their
    // drawing order does not flicker between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
}

}  // namespace engine
