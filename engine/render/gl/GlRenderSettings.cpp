// Wobble engine — the GL renderer's quality tiers as settings.
#include "engine/render/gl/GlRenderSettings.h"

namespace engine {

GlRenderSettings GlRenderSettings::ForQuality(RenderQuality quality) {
    GlRenderSettings settings;
    settings.quality = quality == RenderQuality::Fast ? RenderQuality::Fast : RenderQuality::Full;
    if (settings.quality == RenderQuality::Fast) {
        // Each of these halves or better a software rasteriser's cost of a pixel where it
        // shows least: the shadow's edge is a little harder, the fog follows the vertices
        // (the road's are half a unit apart), mid-tones shift by a few levels.
        settings.shadowTaps = 1;
        settings.vertexFog = true;
        settings.fastGamma = true;
    }
    return settings;
}

}  // namespace engine
