// The procedural sprite atlas: every named picture is there, inside its own cell, and the
// pictures that stand for two states of one control differ where the eye looks.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/UiSpriteAtlas.h"

namespace engine::testing {
namespace {

class UiSpriteAtlasTest : public ::testing::Test {
protected:
    static const UiSpriteAtlas& Atlas() {
        static const UiSpriteAtlas atlas;  // built once: it rasterises every picture
        return atlas;
    }
    /// The alpha at a point of a sprite's cell given as fractions of its width and height.
    static int AlphaAt(const UiSprite& sprite, float fx, float fy) {
        return Atlas().PixelAt(static_cast<int>(sprite.cell.min.x + sprite.cell.size.x * fx),
                               static_cast<int>(sprite.cell.min.y + sprite.cell.size.y * fy))[3];
    }
};

TEST_F(UiSpriteAtlasTest, EveryNamedSpriteHasItsOwnCellWithAPictureAndClearEdges) {
    const char* names[] = {"panel",      "button",     "pill",       "circle", "ring",
                           "diamond",    "gear",       "check",      "cross",  "toggle_on",
                           "toggle_off", "arrow_left", "arrow_right"};
    std::set<std::pair<float, float>> corners;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const UiSprite* sprite = Atlas().Find(name);
        ASSERT_NE(sprite, nullptr);
        EXPECT_TRUE(corners.insert({sprite->cell.min.x, sprite->cell.min.y}).second);
        EXPECT_LE(sprite->cell.Max().x, UiSpriteAtlas::SIZE);
        EXPECT_LE(sprite->cell.Max().y, UiSpriteAtlas::SIZE);
        // Clear at the cell's border, so linear filtering never bleeds a neighbour in.
        EXPECT_EQ(AlphaAt(*sprite, 0.0f, 0.0f), 0);
        EXPECT_EQ(AlphaAt(*sprite, 0.999f, 0.999f), 0);
        int covered = 0;
        for (int y = 0; y < static_cast<int>(sprite->cell.size.y); y += 4)
            for (int x = 0; x < static_cast<int>(sprite->cell.size.x); x += 4)
                covered += Atlas().PixelAt(static_cast<int>(sprite->cell.min.x) + x,
                                           static_cast<int>(sprite->cell.min.y) + y)[3] > 128;
        EXPECT_GT(covered, 20);
    }
    EXPECT_EQ(Atlas().Find("no such sprite"), nullptr);
    EXPECT_EQ(Atlas().Find(""), nullptr);
}

TEST_F(UiSpriteAtlasTest, SlicedPanelsHaveSolidMiddlesAndRoundCornersInsideTheirBorders) {
    for (const char* name : {"panel", "button", "pill"}) {
        SCOPED_TRACE(name);
        const UiSprite& sprite = *Atlas().Find(name);
        ASSERT_TRUE(sprite.IsSliced());
        EXPECT_LE(sprite.border.x + sprite.border.z, sprite.cell.size.x);
        EXPECT_LE(sprite.border.y + sprite.border.w, sprite.cell.size.y);
        EXPECT_EQ(AlphaAt(sprite, 0.5f, 0.5f), 255);
        EXPECT_EQ(AlphaAt(sprite, 0.04f, 0.04f), 0);  // the rounded corner
    }
    EXPECT_FALSE(Atlas().Find("circle")->IsSliced());
}

TEST_F(UiSpriteAtlasTest, TheSwitchFacesShowTheKnobAtOppositeEndsOnDifferentTracks) {
    const UiSprite& on = *Atlas().Find("toggle_on");
    const UiSprite& off = *Atlas().Find("toggle_off");
    ASSERT_EQ(on.cell.size, off.cell.size);
    const auto pixel = [](const UiSprite& s, float fx) {
        return Atlas().PixelAt(static_cast<int>(s.cell.min.x + s.cell.size.x * fx),
                               static_cast<int>(s.cell.min.y + s.cell.size.y * 0.5f));
    };
    const auto white = [](std::array<std::uint8_t, 4> p) {
        return p[0] == 255 && p[1] == 255 && p[2] == 255 && p[3] == 255;
    };
    EXPECT_TRUE(white(pixel(on, 0.8f)));                        // knob right
    EXPECT_FALSE(white(pixel(on, 0.2f)));                       // track
    EXPECT_TRUE(white(pixel(off, 0.2f)));                       // knob left
    EXPECT_FALSE(white(pixel(off, 0.8f)));                      // track
    EXPECT_GT(pixel(on, 0.2f)[1], pixel(on, 0.2f)[0] + 60);     // green
    EXPECT_NEAR(pixel(off, 0.8f)[0], pixel(off, 0.8f)[2], 20);  // grey
}

}  // namespace
}  // namespace engine::testing
