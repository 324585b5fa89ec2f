// Wobble engine — how much of the look a frame may cost: the full look, or a cheaper one for
// software rasterisers.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// The renderer's quality tier.
///
/// - `Full`: the whole look: 4x multisampling, a 4 x 4 texel shadow filter (four bilinear
///   comparison taps), fog and gamma per pixel. What every GPU draws.
/// - `Fast`: for a software rasteriser (Mesa's llvmpipe and softpipe, SwiftShader), where
///   every fragment is shaded by the CPU: no multisampling, a 512² shadow map read with one
///   bilinear tap (a 2 x 2 texel filter) and no bounds test, fog per vertex, a square-root gamma
///   curve, the road's grain from a baked tile and its light from its vertices, highlights by a
///   cheaper curve. The same scene, the same features (sky, shadows, translucent jelly, fog, the
///   road's grain, lanes and kerbs, highlights), a little harder at the edges.
/// - `Auto`: `Full`, or `Fast` when the context's renderer is a software one
///   (RenderQualityFor).
enum class RenderQuality { Auto, Full, Fast };

/// "auto", "full" or "fast" (any case); nothing for anything else.
std::optional<RenderQuality> ParseRenderQuality(std::string_view text);
std::string_view RenderQualityName(RenderQuality quality);

/// True when `renderer` (the context's GL_RENDERER, or a browser's unmasked renderer) names a
/// rasteriser that runs on the CPU.
bool IsSoftwareRenderer(std::string_view renderer);

/// `requested` unless it is Auto; then Fast for a software renderer, Full for any other.
RenderQuality RenderQualityFor(RenderQuality requested, std::string_view renderer);

}  // namespace engine
