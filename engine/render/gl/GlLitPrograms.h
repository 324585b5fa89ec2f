// Wobble engine — the lit meshes' programs, one per surface kind and pattern.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/render/gl/GlProgram.h"

namespace engine::gl {

/// The defines that specialise LIT_VERTEX: a soft body's bend; fog, shadow-map coordinates and
/// the light of a flat surface per vertex.
std::string MeshVertexDefines(bool soft, bool vertexFog, bool vertexShadowCoords,
                              bool vertexLight = false);

/// Where a program that runs LIT_VERTEX takes its per-draw values.
struct MeshUniforms {
    GLint viewProjection = -1, heightRange = -1;
    GLint softBase = -1, softPose = -1;
    void Find(const GlProgram& program);
};

/// What every lit program of a renderer is compiled with (the quality tier's switches).
struct LitFeatures {
    int shadowTaps = 4;  ///< bilinear comparison taps: 4 (a 4 x 4 texel filter) or 1 (2 x 2)
    bool shadows = true;
    bool vertexFog = false;
    bool vertexShadowCoords = false;
    bool fastGamma = false;
    bool grainTexture = false;     ///< the road's grain from RoadGrain's tile, bound to unit 2
    bool shadowBorder = false;     ///< lookups outside the map read its cleared outer ring
    bool fastHighlight = false;    ///< the highlight's power by three squarings
    bool flatVertexLight = false;  ///< the road's light per vertex (its faces are flat)
};

/// One lit program and its uniforms. `frame` is the draw (camera) whose shared uniforms it was
/// last given: a program seen for the first time in a draw gets them before its first batch.
struct LitProgram {
    GlProgram program;
    MeshUniforms mesh;
    GLint twoTone = -1, gloss = -1, tint = -1, halfWidth = -1;
    GLint lightDirection = -1, lightColor = -1, skyAmbient = -1, skyAmbientLinear = -1;
    GLint groundAmbient = -1, fogColor = -1, fog = -1, cameraPosition = -1;
    GLint lightViewProjection = -1, shadowMap = -1, shadowTexel = -1, time = -1;
    GLint roadGrain = -1;
    int frame = -1;
};

/// The lit shader specialised by surface kind, pattern and whether the mesh is a soft body,
/// each built the first time it is drawn. A software rasteriser runs every branch of a shader for
/// the pixels it shades together, so one shader with uniform switches made every pixel pay for
/// every surface.
class GlLitPrograms {
public:
    static constexpr int SURFACES = 8;  ///< SurfaceKind's values
    static constexpr int PATTERNS = 4;  ///< none, growth, melt, hazard
    static constexpr int ROAD = 2;      ///< SurfaceKind::Road

    explicit GlLitPrograms(LitFeatures features) : _features(features) {}

    /// The program for `surface` and `pattern` (clamped into range), for a soft body's mesh or
    /// a rigid one; null with the driver's message in `error` when it does not build.
    LitProgram* Get(int surface, int pattern, bool soft, std::string& error);
    const LitFeatures& Features() const { return _features; }

private:
    LitFeatures _features;
    std::array<std::unique_ptr<LitProgram>, SURFACES * PATTERNS * 2> _programs;
};

}  // namespace engine::gl
