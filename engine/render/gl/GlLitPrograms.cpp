// Wobble engine — the lit meshes' programs, one per surface kind and pattern.
#include "engine/render/gl/GlLitPrograms.h"

#include <algorithm>

#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/RoadGrain.h"

namespace engine::gl {

// Call after the program is built. The fields start at -1, a location OpenGL ignores when a
// uniform is set.
void MeshUniforms::Find(const GlProgram& program) {
    viewProjection = program.Uniform("uViewProjection");
    heightRange = program.Uniform("uHeightRange");
    softBase = program.Uniform("uSoftBase");
    softPose = program.Uniform("uSoftPose");
}

// The text is joined directly to the front of LIT_VERTEX, so each define has to end its own line.
std::string MeshVertexDefines(bool soft, bool vertexFog, bool vertexShadowCoords,
                              bool vertexLight) {
    std::string defines;
    if (soft) defines += "#define SOFT_BODY\n";
    if (vertexFog) defines += "#define VERTEX_FOG\n";
    if (vertexShadowCoords) defines += "#define VERTEX_SHADOW\n";
    if (vertexLight) defines += "#define VERTEX_LIGHT\n";
    return defines;
}

// The returned program stays owned by this cache and lives as long as it does; callers must not
// delete it.
LitProgram* GlLitPrograms::Get(int surface, int pattern, bool soft, std::string& error) {
    // Clamping keeps the slot index inside the array. The largest is (7 * 4 + 3) * 2 + 1 = 63 of
    // 64 slots, and a rigid road without a pattern gets (2 * 4 + 0) * 2 + 0 = 16.
    surface = std::clamp(surface, 0, SURFACES - 1);
    pattern = std::clamp(pattern, 0, PATTERNS - 1);
    std::unique_ptr<LitProgram>& slot =
        _programs[static_cast<std::size_t>((surface * PATTERNS + pattern) * 2 + (soft ? 1 : 0))];
    // A failed build leaves the slot empty, so the next request for it compiles again and reports
    // the error again.
    if (slot) return slot.get();

    // Per-vertex shadow coordinates are compiled in only when shadows are on as well.
    const bool vertexShadow = _features.shadows && _features.vertexShadowCoords;
    const bool vertexLight = _features.flatVertexLight && surface == ROAD;
    const std::string vertex =
        MeshVertexDefines(soft, _features.vertexFog, vertexShadow, vertexLight);
    // The VERTEX_ switches go to both stages under the same conditions, because what the vertex
    // shader puts out has to agree with what the fragment shader takes in.
    std::string fragment = _features.vertexFog ? "#define VERTEX_FOG\n" : "";
    if (vertexShadow) fragment += "#define VERTEX_SHADOW\n";
    if (vertexLight) fragment += "#define VERTEX_LIGHT\n";
    fragment += "#define SURFACE " + std::to_string(surface) + "\n";
    fragment += "#define PATTERN " + std::to_string(pattern) + "\n";
    // Any setting other than 1 compiles as 4 taps.
    fragment += "#define SHADOW_TAPS " + std::to_string(_features.shadowTaps == 1 ? 1 : 4) + "\n";
    if (_features.shadows) fragment += "#define SHADOWS\n";
    if (_features.fastGamma) fragment += "#define FAST_GAMMA\n";
    if (_features.grainTexture) {
        fragment += "#define GRAIN_TEXTURE\n";
        // std::to_string writes a float with six decimals, so 0.25 becomes 0.250000, which GLSL
        // reads as a float literal. RoadGrain's constants are baked into the source here, so a
        // change to them needs the programs rebuilt.
        fragment += "#define GRAIN_SCALE vec2(" + std::to_string(1.0f / RoadGrain::ALONG) + ", " +
                    std::to_string(1.0f / RoadGrain::ACROSS) + ")\n";
        fragment += "#define GRAIN_MIN " + std::to_string(RoadGrain::MIN) + "\n";
        fragment += "#define GRAIN_RANGE " + std::to_string(RoadGrain::RANGE) + "\n";
    }
    if (_features.shadowBorder) fragment += "#define SHADOW_BORDER\n";
    if (_features.fastHighlight) fragment += "#define FAST_HIGHLIGHT\n";
    // Built outside the slot and moved in only at the end, so an early return never leaves a
    // half-built program in the cache.
    auto lit = std::make_unique<LitProgram>();
    const std::string name = "lit (surface " + std::to_string(surface) + ", pattern " +
                             std::to_string(pattern) + (soft ? ", soft" : "") + ")";
    if (!lit->program.Build(name, vertex + LIT_VERTEX, fragment + LIT_FRAGMENT, error))
        return nullptr;
    // Uniform locations belong to one linked program, so each variant looks up its own set.
    const GlProgram& p = lit->program;
    lit->mesh.Find(p);
    lit->twoTone = p.Uniform("uTwoTone");
    lit->gloss = p.Uniform("uGloss");
    lit->tint = p.Uniform("uTint");
    lit->halfWidth = p.Uniform("uHalfWidth");
    lit->lightDirection = p.Uniform("uLightDirection");
    lit->lightColor = p.Uniform("uLightColor");
    lit->skyAmbient = p.Uniform("uSkyAmbient");
    lit->skyAmbientLinear = p.Uniform("uSkyAmbientLinear");
    lit->groundAmbient = p.Uniform("uGroundAmbient");
    lit->fogColor = p.Uniform("uFogColor");
    lit->fog = p.Uniform("uFog");
    lit->cameraPosition = p.Uniform("uCameraPosition");
    lit->lightViewProjection = p.Uniform("uLightViewProjection");
    lit->shadowMap = p.Uniform("uShadowMap");
    lit->shadowTexel = p.Uniform("uShadowTexel");
    lit->time = p.Uniform("uTime");
    lit->roadGrain = p.Uniform("uRoadGrain");
    // Only the pointer moves; the program stays where it is on the heap. Its frame is still -1,
    // which marks it as not yet given any draw's shared uniforms.
    slot = std::move(lit);
    return slot.get();
}

}  // namespace engine::gl
