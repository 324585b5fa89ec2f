// Wobble engine — the road's fine grain, baked once into a tile that repeats along the road.
#include "engine/render/gl/RoadGrain.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/noise.hpp>
#include <glm/vec2.hpp>

namespace engine::gl {
namespace {

/// Perlin noise (standard deviation about 0.34 around 0) on the 0-to-1 scale of value noise
/// (about 0.21 around 0.5), so the tile's grain is as strong as the per-pixel one.
float ToUnit(float perlin) {
    return std::clamp(0.5f + perlin * 0.635f, 0.0f, 1.0f);
}

/// One octave: `scale` lattice cells per world unit each way; the period, in cells, is the
/// tile's size in them (whole numbers, which is why the tile is ALONG by ACROSS).
float Octave(float along, float across, glm::vec2 scale) {
    const glm::vec2 period = scale * glm::vec2(RoadGrain::ALONG, RoadGrain::ACROSS);
    return ToUnit(glm::perlin(glm::vec2(along, across) * scale, period));
}

}  // namespace

float RoadGrain::FactorAt(float along, float across) {
    // A fine grain, and a coarser one stretched along the road (tyre-worn bands).
    return MIN + 0.1f * Octave(along, across, {1.7f, 1.7f}) +
           0.05f * Octave(along, across, {0.15f, 3.0f});
}

std::vector<std::uint8_t> RoadGrain::Build() {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(SIZE) * SIZE);
    for (int row = 0; row < SIZE; ++row)
        for (int column = 0; column < SIZE; ++column) {
            // A texel stands for its centre, where a lookup returns it unblended.
            const float along = (static_cast<float>(column) + 0.5f) * ALONG / SIZE;
            const float across = (static_cast<float>(row) + 0.5f) * ACROSS / SIZE;
            const float t = (FactorAt(along, across) - MIN) / RANGE;
            texels[static_cast<std::size_t>(row) * SIZE + static_cast<std::size_t>(column)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(t, 0.0f, 1.0f) * 255.0f));
        }
    return texels;
}

}  // namespace engine::gl
