// Alpha of a material's main colour.
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "framework/extensions/ColorExtensions.h"

namespace tz::vesk::framework::extensions::testing {
namespace {

TEST(ColorExtensions, SetAlphaKeepsTheColourAndDoesNotClamp) {
    engine::Material material("Plate", {0.2f, 0.4f, 0.6f, 1.0f});
    ColorExtensions::SetAlpha(material, 1.5f);
    EXPECT_EQ(material.GetColor(), (engine::Color{0.2f, 0.4f, 0.6f, 1.5f}));
    ColorExtensions::SetAlpha(material, -0.25f);
    EXPECT_EQ(material.GetColor().a, -0.25f);
}

}  // namespace
}  // namespace tz::vesk::framework::extensions::testing
