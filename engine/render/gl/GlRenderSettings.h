// Wobble engine — the GL renderer's settings: the scene's light and fog, its features, and the
// switches of a quality tier.
#pragma once

#include <filesystem>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/gl/RenderQuality.h"

namespace engine {

struct GlRenderSettings {
    /// The direction the light travels, in world space (down and a little forward and left).
    glm::vec3 lightDirection{-0.35f, -1.0f, 0.45f};
    Color lightColor{0.85f, 0.83f, 0.78f, 1.0f};
    Color ambientColor{0.42f, 0.45f, 0.52f, 1.0f};
    std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Light from the ground in the hemisphere ambient (the sky's half comes from the camera's
    /// background colour).
    Color groundAmbientColor{0.36f, 0.34f, 0.30f, 1.0f};
    /// The sky shown before any camera exists.
    Color defaultSkyColor{0.55f, 0.80f, 0.95f, 1.0f};
    /// Distance fog: from `fogStart` world units from the eye it thickens into the horizon's
    /// colour, which it reaches at `fogEnd`.
    float fogStart = 40.0f;
    float fogEnd = 150.0f;
    /// The sun's shadow map (depth texture, percentage-closer filtered); 0 turns it off.
    int shadowMapSize = 1024;
    bool shadows = true;
    /// Bilinear comparison taps per shaded pixel: 4 (a 4 x 4 texel filter) or 1 (2 x 2).
    int shadowTaps = 4;
    /// The fog's thickness computed per vertex and interpolated, instead of per pixel.
    bool vertexFog = false;
    /// The sun's shadow-map coordinates computed per vertex and interpolated, instead of a matrix
    /// product per pixel. The sun's projection is orthographic, so they interpolate exactly; only
    /// the small offset along the normal follows the vertices' normals.
    bool vertexShadowCoords = false;
    /// Gamma 2 (a square and a square root) instead of 2.2 (a power per channel, twice).
    bool fastGamma = false;
    /// The road's grain sampled from a tile baked at start-up (gl::RoadGrain) instead of two
    /// octaves of value noise computed per pixel.
    bool roadGrainTexture = false;
    /// The shadow pass leaves the map's outer ring of texels at the far depth, so a lookup
    /// outside the map's square reads lit without a test of its coordinates per pixel.
    bool shadowBorder = false;
    /// Highlights fall off by a stand-in for a power made of three squarings instead of a
    /// logarithm and an exponential: as bright at the peak, ending a little before its foot.
    bool fastHighlight = false;
    /// The road, whose faces are flat, gets its ambient and diffuse light (exact there) and its
    /// highlight's n·h per vertex, interpolated (its highlight is broad and faint: the sun
    /// shines from behind the view).
    bool flatVertexLight = false;
    /// The 3D scene drawn at this fraction of the drawable's size each way and stretched onto
    /// it bilinearly, the UI over it at the drawable's own size (gl::GlSceneTarget); 1 draws
    /// the scene straight onto the screen.
    float sceneScale = 1.0f;
    /// Copies of one mesh with one surface are drawn in one instanced draw call per pass; off,
    /// every mesh is a draw call of its own (what batching is measured against).
    bool batching = true;
    /// Soft round discs under skinned meshes; drawn anyway when there is no shadow map.
    bool blobShadows = false;
    /// Lean, squash and wobble of skinned meshes from their motion and size changes.
    bool softBodies = true;
    /// The drawn view pulls back and up as the jelly grows.
    bool viewFraming = true;
    /// Gates stood over the finish row's pads, their numbers upright on the crossbars.
    bool finishGates = true;
    /// The road's raised kerbs.
    float kerbWidth = 0.35f;
    float kerbHeight = 0.12f;

    /// The tier these settings were made for (ForQuality); for reports.
    RenderQuality quality = RenderQuality::Full;

    /// The defaults with a tier's switches applied (RenderQuality); Auto counts as Full: the
    /// caller resolves it from the context first (RenderQualityFor).
    static GlRenderSettings ForQuality(RenderQuality quality);
};

}  // namespace engine
