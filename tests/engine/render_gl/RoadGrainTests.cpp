#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/gl/RoadGrain.h"

namespace engine::testing {
namespace {

using gl::RoadGrain;

// The tile repeats along the whole road and across its width: a seam would show as a line
// across the road every ALONG units.
TEST(RoadGrain, RepeatsWithoutASeamBothWays) {
    for (const float along : {0.0f, 0.3f, 7.7f, 13.1f, 19.95f})
        for (const float across : {0.0f, 0.45f, 3.3f, 9.9f}) {
            SCOPED_TRACE(::testing::Message() << along << ", " << across);
            const float here = RoadGrain::FactorAt(along, across);
            EXPECT_NEAR(RoadGrain::FactorAt(along + RoadGrain::ALONG, across), here, 1e-4f);
            EXPECT_NEAR(RoadGrain::FactorAt(along, across + RoadGrain::ACROSS), here, 1e-4f);
            EXPECT_NEAR(RoadGrain::FactorAt(along - RoadGrain::ALONG, across - RoadGrain::ACROSS),
                        here, 1e-4f);
        }
}

TEST(RoadGrain, TexelsAreTheFactorAtTheirCentresOnTheFactorsScale) {
    const std::vector<std::uint8_t> texels = RoadGrain::Build();
    ASSERT_EQ(texels.size(), static_cast<std::size_t>(RoadGrain::SIZE) * RoadGrain::SIZE);
    for (const int row : {0, 17, RoadGrain::SIZE - 1})
        for (const int column : {0, 64, RoadGrain::SIZE - 1}) {
            SCOPED_TRACE(::testing::Message() << row << ", " << column);
            const float along = (static_cast<float>(column) + 0.5f) * RoadGrain::ALONG /
                                static_cast<float>(RoadGrain::SIZE);
            const float across = (static_cast<float>(row) + 0.5f) * RoadGrain::ACROSS /
                                 static_cast<float>(RoadGrain::SIZE);
            const std::uint8_t texel =
                texels[static_cast<std::size_t>(row * RoadGrain::SIZE + column)];
            EXPECT_NEAR(RoadGrain::MIN + RoadGrain::RANGE * static_cast<float>(texel) / 255.0f,
                        RoadGrain::FactorAt(along, across), RoadGrain::RANGE / 255.0f);
        }
}

// As strong as the grain computed per pixel (two octaves of value noise weighted 0.1 and 0.05,
// each spread about 0.21 around 0.5): a tile that came out flat, or saturated at its ends,
// would change the road's look.
TEST(RoadGrain, HasThePerPixelGrainsBrightnessAndSpread) {
    const std::vector<std::uint8_t> texels = RoadGrain::Build();
    double sum = 0.0, squares = 0.0;
    int atEnds = 0;
    for (const std::uint8_t texel : texels) {
        const double factor = RoadGrain::MIN + RoadGrain::RANGE * texel / 255.0;
        sum += factor;
        squares += factor * factor;
        if (texel == 0 || texel == 255) ++atEnds;
    }
    const double count = static_cast<double>(texels.size());
    const double mean = sum / count;
    const double spread = std::sqrt(squares / count - mean * mean);
    EXPECT_NEAR(mean, 0.94 + 0.1 * 0.5 + 0.05 * 0.5, 0.01);
    EXPECT_NEAR(spread, std::hypot(0.1 * 0.21, 0.05 * 0.21), 0.006);
    EXPECT_LT(atEnds, static_cast<int>(count / 100));
}

}  // namespace
}  // namespace engine::testing
