// Wobble engine — the OpenGL ES 3 renderer (desktop OpenGL 3.3 core works too).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Color.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/gl/MeshData.h"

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
};

/// What the last frame cost on the CPU. `cpuMilliseconds` is all of DrawScene;
/// `driverMilliseconds` the part spent inside draw calls and buffer uploads, where a software
/// rasteriser does its vertex work, so the difference is the renderer's own cost.
struct GlFrameStats {
    double cpuMilliseconds = 0.0;
    double driverMilliseconds = 0.0;
    int drawCalls = 0;
    int triangles = 0;
    int dynamicVertices = 0;  ///< vertices of DynamicMesh components sent to the GPU
};

/// Draws every active camera's view of the scene, in depth order, into the current GL
/// context's default framebuffer:
/// - mesh renderers (primitives, registered named meshes, and road ribbons), lit by one
///   directional light over an ambient term, coloured by their first material;
/// - sprite renderers as tinted quads, world texts through SDL_ttf, particles as camera-facing
///   billboards, soft blob shadows under skinned meshes.
///
/// Materials: "_Color" (or, when a material has no "_Color", its first colour property) is the
/// main colour; a second colour property, when present, shades the lower half of the mesh (the
/// enemies' two-tone look). Objects on the layers "Positive", "Negative" and "Obstacle" get a
/// moving surface pattern (bright chevrons, dark drips, warning stripes) that reads without
/// colour.
///
/// Road ribbons: a MeshRenderer with a named mesh "SplineRibbon" on an object that has a Spline
/// draws a slab along that spline; the renderer's mesh bounds give its width (x) and thickness
/// (y). The ribbon follows the curve as it changes.
///
/// Needs a current GL context (ES 3.0 or desktop 3.3 core, through libepoxy) from Create to
/// destruction. It only reads the scene.
class GlRenderBackend final : public RenderBackend {
public:
    static constexpr const char* RIBBON_MESH_NAME = "SplineRibbon";

    /// Builds the shaders and the primitive meshes; null with the reason in `error` when the
    /// context cannot run them.
    static std::unique_ptr<GlRenderBackend> Create(const GlRenderSettings& settings,
                                                   std::string& error);
    ~GlRenderBackend() override;

    /// The drawable size in pixels (which may differ from the window size on high-density
    /// screens); the aspect ratio of every camera follows it.
    void SetDrawableSize(int width, int height);
    int DrawableWidth() const;
    int DrawableHeight() const;

    /// A mesh that renderers name with MeshKind::Named; replaces one of the same name.
    void RegisterMesh(const std::string& name, const MeshData& mesh);

    void BeginFrame(Engine& engine) override;
    void DrawScene(Engine& engine) override;
    void EndFrame(Engine& engine) override;

    /// The default framebuffer's pixels as RGBA, top row first (as image files store them).
    /// Call after drawing and before the buffers are swapped.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;

    const GlFrameStats& LastFrame() const;
    /// "OpenGL ES 3.2 Mesa ..." or the like, for start-up diagnostics.
    std::string ContextDescription() const;

private:
    struct Impl;
    explicit GlRenderBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
