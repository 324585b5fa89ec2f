// Wobble engine — the road's fine grain, baked once into a tile that repeats along the road.
#pragma once

#include <cstdint>
#include <vector>

namespace engine::gl {

/// The road's asphalt grain as a greyscale tile, for renderers that sample it instead of
/// computing noise for every pixel (a software rasteriser pays for every instruction of a
/// pixel's shader, and two octaves of value noise cost it more than a texture lookup).
///
/// The tile spans `ALONG` by `ACROSS` world units of the road's texture coordinates (u along,
/// v across) in `SIZE` × `SIZE` texels and repeats seamlessly both ways: its two octaves are
/// periodic Perlin noise whose periods divide the tile. A texel's value t (0 to 255) stands for
/// the brightness factor `MIN + RANGE * t / 255` the road's colour is multiplied by; the
/// octaves' frequencies, weights and spread follow the per-pixel grain, so the two look alike.
struct RoadGrain {
    static constexpr int SIZE = 128;
    static constexpr float ALONG = 20.0f;
    static constexpr float ACROSS = 10.0f;
    static constexpr float MIN = 0.94f;
    static constexpr float RANGE = 0.15f;

    /// SIZE × SIZE bytes, rows across the road (v), texels along it (u) within a row.
    static std::vector<std::uint8_t> Build();
    /// The brightness factor at (along, across) in world units, before quantising; periodic
    /// with ALONG and ACROSS.
    static float FactorAt(float along, float across);
};

}  // namespace engine::gl
