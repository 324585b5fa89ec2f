#include <gtest/gtest.h>

#include <string>

#include "engine/render/gl/GlRenderSettings.h"
#include "engine/render/gl/RenderQuality.h"

namespace engine::testing {
namespace {

TEST(RenderQuality, SoftwareRasterisersAreKnownByTheNamesTheirContextsGive) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader "
         "driver)",
         true},
        {"Google SwiftShader", true},
        {"Software Rasterizer (swrast)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)", false},
        {"Adreno (TM) 650", false},
        {"Apple GPU", false},
        {"WebKit WebGL", false},  // a browser that masks its renderer gets the full look
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software);
        EXPECT_EQ(RenderQualityFor(RenderQuality::Auto, c.renderer),
                  c.software ? RenderQuality::Fast : RenderQuality::Full);
        // A tier asked for by name wins over the renderer's.
        EXPECT_EQ(RenderQualityFor(RenderQuality::Full, c.renderer), RenderQuality::Full);
        EXPECT_EQ(RenderQualityFor(RenderQuality::Fast, c.renderer), RenderQuality::Fast);
    }
}

TEST(RenderQuality, ParsesTheNamesItPrintsAndNothingElse) {
    for (const RenderQuality quality :
         {RenderQuality::Auto, RenderQuality::Full, RenderQuality::Fast}) {
        const std::string name(RenderQualityName(quality));
        SCOPED_TRACE(name);
        EXPECT_EQ(ParseRenderQuality(name), quality);
    }
    EXPECT_EQ(ParseRenderQuality("FAST"), RenderQuality::Fast);
    for (const char* bad : {"", "low", "fast ", "ful", "1"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ParseRenderQuality(bad), std::nullopt);
    }
}

// The window's smoke test checks shadows, fog and the jelly in whatever tier a machine picks.
TEST(RenderQuality, TheFastTierKeepsEveryFeatureOfTheFullOne) {
    const GlRenderSettings full = GlRenderSettings::ForQuality(RenderQuality::Full);
    const GlRenderSettings fast = GlRenderSettings::ForQuality(RenderQuality::Fast);
    EXPECT_EQ(fast.quality, RenderQuality::Fast);
    EXPECT_EQ(GlRenderSettings::ForQuality(RenderQuality::Auto).quality, RenderQuality::Full);
    EXPECT_EQ(fast.shadows, full.shadows);
    EXPECT_GE(fast.shadowMapSize, 256) << "a map that still shows the jelly's shadow";
    EXPECT_EQ(fast.fogStart, full.fogStart);
    EXPECT_EQ(fast.fogEnd, full.fogEnd);
    EXPECT_EQ(fast.softBodies, full.softBodies);
    EXPECT_EQ(fast.viewFraming, full.viewFraming);
    // The look book's pictures are the full tier's, pixel for pixel: it draws every pixel.
    EXPECT_EQ(full.sceneScale, 1.0f);
}

}  // namespace
}  // namespace engine::testing
