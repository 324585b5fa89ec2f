// Wobble engine — the GL renderer's quality tiers as settings.
#include "engine/render/gl/GlRenderSettings.h"

namespace engine {

GlRenderSettings GlRenderSettings::ForQuality(RenderQuality quality) {
    GlRenderSettings settings;
    settings.quality = quality == RenderQuality::Fast ? RenderQuality::Fast : RenderQuality::Full;
    if (settings.quality == RenderQuality::Fast) {
        // Each of these saves a software rasteriser much where it shows least: the shadow's
        // edge is a little softer and blockier (SwiftShader's cost of a shadow map grows with
        // its texels, whatever is drawn into it: 1024² took half its frame), the fog follows
        // the vertices (the road's are half a unit apart), mid-tones shift by a few levels.
        // The road, most of the screen, is most of a frame's shading: its grain comes from a
        // tile, its light from its vertices, and no lit pixel tests its shadow coordinates.
        // And the scene is drawn into three quarters of the pixels each way: what is left of a
        // software rasteriser's frame is mostly a fixed cost per pixel, whatever its shader does.
        settings.shadowMapSize = 512;
        settings.shadowTaps = 1;
        settings.vertexFog = true;
        settings.vertexShadowCoords = true;
        settings.fastGamma = true;
        settings.roadGrainTexture = true;
        settings.shadowBorder = true;
        settings.fastHighlight = true;
        settings.flatVertexLight = true;
        settings.sceneScale = 2.0f / 3.0f;
    }
    return settings;
}

}  // namespace engine
