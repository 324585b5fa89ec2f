/*
 * Checks how a material name, an object name and a layer are turned into a surface look, and how
 * instance suffixes are cut from material names. The tests call free functions with literal names
 * and need no engine or fixture.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/render/SurfaceLook.h"

namespace engine::testing {
namespace {

struct LookCase {
    std::string_view material;
    std::string_view object;
    std::string_view layer;
    SurfaceKind kind;
};

TEST(SurfaceLook, NamesAndLayersPickTheSurface) {
    // The rows set the precedence. The Positive and Negative layers win even over a telling
    // material such as Diamond, whereas Obstacle decides only when both names say nothing, as with
    // Default and Thing.
    const LookCase cases[] = {
        {"Jelly", "Mesh", "", SurfaceKind::Jelly},
        {"Jelly (Instance)", "Mesh", "", SurfaceKind::Jelly},
        {"Road", "Spline", "", SurfaceKind::Road},
        // A shared catch-all material says less than the object's name.
        {"Track", "GrinderBlade", "Obstacle", SurfaceKind::Metal},
        {"Track", "Hammer", "", SurfaceKind::Metal},
        {"Track", "DiamondPickup", "", SurfaceKind::Gem},
        {"Track", "FinishGate7", "", SurfaceKind::Gate},
        {"FlameJet", "Nozzle", "", SurfaceKind::Glow},
        // Growth and melt surfaces go by their layer whatever they are called.
        {"Track", "PositiveStrip", "Positive", SurfaceKind::Strip},
        {"Diamond", "NegativeStrip", "Negative", SurfaceKind::Strip},
        // Unknown names still get a look from the layer, or a paint.
        {"Default", "Thing", "Obstacle", SurfaceKind::Metal},
        {"Default", "Thing", "", SurfaceKind::Matte},
    };
    for (const LookCase& c : cases)
        EXPECT_EQ(LookFor(c.material, c.object, c.layer).kind, c.kind)
            << c.material << " / " << c.object << " / " << c.layer;
}

TEST(SurfaceLook, NoObjectIsLeftPlainWhite) {
    for (const std::string_view object : {"Box", "Grinder", "Enemy", "Gate", "Press"}) {
        const SurfaceLook look = LookFor("Track", object, "");
        EXPECT_TRUE(look.replacesWhite) << object;
        // Plain white means all three channels above 0.99, so one lower channel is enough to pass.
        EXPECT_FALSE(look.color.r > 0.99f && look.color.g > 0.99f && look.color.b > 0.99f)
            << object;
    }
}

TEST(SurfaceLook, BaseNameDropsInstanceSuffixes) {
    EXPECT_EQ(BaseMaterialName("Jelly (Instance)"), "Jelly");
    // Suffixes can pile up, so they are removed until none is left, not just once.
    EXPECT_EQ(BaseMaterialName("Jelly (Instance) (Instance)"), "Jelly");
    EXPECT_EQ(BaseMaterialName("Jelly"), "Jelly");
    EXPECT_EQ(BaseMaterialName(""), "");
}

}  // namespace
}  // namespace engine::testing
