// Wobble engine — the OpenGL ES 3 renderer (desktop OpenGL 3.3 core works too).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GlRenderSettings.h"
#include "engine/render/gl/MeshData.h"

namespace engine {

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
