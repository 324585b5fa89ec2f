/*
 * Checks UI layout by building small canvases, setting anchors, pivots, scales or screen
 * properties, and comparing the resulting rectangles with figures worked out by hand. Rectangles
 * are given as min corner and size in canvas units, with y growing upward and the origin at the
 * screen's centre. The later tests compare two routes to the same answer instead: a kept screen
 * mapping against the canvas's own functions, and a layout passed from parent to child against one
 * each element works out alone. Those comparisons are exact, so both routes must round alike.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Transform.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Adds nothing to the fixture; TEST_F takes the suite's name from this class.
class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, AnchorsPivotPositionAndSizePlaceAnElementInItsParent) {
    Canvas& canvas = MakeCanvas("Canvas");  // 1080 × 1920 canvas units, centred on the origin
    struct Case {
        const char* name;
        glm::vec2 anchorMin, anchorMax, pivot, position, size;
        UiRect expected;  // in canvas space
    };
    // For the top left case, anchor (0, 1) is the canvas point (-540, 960). Adding position (20,
    // -30) puts the pivot at (-520, 930), and pivot (0, 1) is the element's own top left, so min y
    // is 930 - 120 = 810. With stretched anchors the size is added to the anchored span: 1080 - 40
    // = 1040 and 1920 - 80 = 1840.
    const Case cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {200, 100},
         {{-100, -50}, {200, 100}}},
        {"top left corner",
         {0, 1},
         {0, 1},
         {0, 1},
         {20, -30},
         {300, 120},
         {{-520, 810}, {300, 120}}},
        {"bottom right pivot",
         {1, 0},
         {1, 0},
         {1, 0},
         {0, 0},
         {100, 100},
         {{440, -960}, {100, 100}}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -80},
         {{-520, -920}, {1040, 1840}}},
        {"top band", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 200}, {{-540, 750}, {1080, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The element starts with centred anchors and pivot. The expected values rely on the two
        // setters below leaving position and size as they were given, not adjusting them to hold
        // the element in place.
        RectTransform& rect = MakeElement(canvas, c.name, c.position, c.size);
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        EXPECT_EQ(rect.CanvasRect(), c.expected);
    }
}

TEST_F(LayoutTest, NestedElementsFollowTheirParentsPositionAndScale) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& panel = MakeElement(canvas, "Panel", {100, 200}, {400, 300});
    RectTransform& child = MakeElement(panel, "Child", {0, 0}, {100, 100});
    child.SetAnchors({1, 1}, {1, 1});
    child.SetPivot({1, 1});
    // The panel spans x -100 to 300 and y 50 to 350. The child's pivot, its top right corner, sits
    // on the panel's at (300, 350), so its min is (200, 250).
    EXPECT_EQ(child.CanvasRect(), (UiRect{{200, 250}, {100, 100}}));

    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1.0f});  // around the panel's pivot
    // The panel's pivot stays at (100, 200) and its top right corner moves in to (100 + 200 × 0.5,
    // 200 + 150 × 0.5) = (200, 275). The child halves to 50 × 50, which gives min (150, 225).
    EXPECT_EQ(child.CanvasRect(), (UiRect{{150, 225}, {50, 50}}));
}

TEST_F(LayoutTest, TheScalerKeepsTheReferenceDesignOnEveryScreen) {
    // The scaler needs no owner here: the factor comes from the screen size passed in and the
    // scaler's own fields, starting from its defaults.
    CanvasScaler scaler;
    struct Case {
        glm::vec2 screen;
        float expected;
    };
    // By default the smaller of the two ratios to 1080 × 1920 wins, so the whole reference area
    // fits. For 1536 × 2048 the ratios are 1.422 and 1.067, and 1.067 is taken.
    const Case cases[] = {
        {{1080, 1920}, 1.0f},       {{540, 960}, 0.5f}, {{1440, 2560}, 1.3333334f},
        {{1080, 2340}, 1.0f},        // 9:19.5: width decides, the canvas grows taller
        {{1080, 2520}, 1.0f},        // 9:21
        {{1536, 2048}, 1.0666667f},  // 3:4: height decides, the canvas grows wider
        {{360, 640}, 1.0f / 3.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(c.screen), c.expected)
            << c.screen.x << "x" << c.screen.y;

    scaler._screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    scaler._matchWidthOrHeight = 0.5f;
    // The ratios are 2 for width and 1 for height. An even match blends them as a geometric mean,
    // √2, where a plain average would give 1.5.
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({2160, 1920}), std::sqrt(2.0f));
    // In this mode the factor is the fixed one, whatever the screen size.
    scaler._uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler._scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(scaler.ScaleFactorFor({100, 100}), 2.0f);
}

TEST_F(LayoutTest, ASafeAreaCanvasLaysOutInsideTheInsetsAndMapsScreenPixels) {
    Canvas& canvas = MakeCanvas("Canvas", true);
    ui->SetScreenSize({540, 960});  // scale 0.5
    ui->SetSafeAreaInsets({.left = 10, .right = 20, .top = 50, .bottom = 30});
    RectTransform& fill = MakeElement(canvas, "Fill", {0, 0}, {0, 0});
    fill.SetAnchors({0, 0}, {1, 1});
    // (540 − 30) × (960 − 80) pixels, starting 10 px from the left and 30 px from the bottom.
    const UiRect rect = fill.CanvasRect();
    // 510 × 880 pixels divided by the scale of 0.5.
    EXPECT_EQ(rect.size, glm::vec2(1020, 1760));
    EXPECT_EQ(canvas.CanvasToScreen(rect.min), glm::vec2(10, 30));
    // The canvas origin stays at the centre of the full screen, not of the safe area, whose centre
    // is pixel (265, 470).
    EXPECT_EQ(canvas.ScreenToCanvas({270, 480}), glm::vec2(0, 0));
    EXPECT_EQ(canvas.ScreenRect().size, glm::vec2(1080, 1920));  // the full screen stays reachable
}

// The hit tests take a canvas's screen mapping, which it keeps from one test to the next; after
// any change it must still be what the canvas's own functions compute, to the bit.
TEST_F(LayoutTest, TheScreenMappingAHitTestTakesFollowsEveryChangeToTheCanvasAndTheScreen) {
    Canvas& canvas = MakeCanvas("Canvas", true);
    CanvasScaler* scaler = canvas.Owner().GetComponent<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: each runs on the state the earlier ones left, so their order matters.
    // The lambdas capture the scaler pointer by reference and therefore use whichever scaler it
    // holds when they run.
    const std::vector<Change> changes{
        {"nothing", [] {}},
        {"the screen size",
         [&] {
             ui->SetScreenSize({540, 960});
         }},
        {"the safe area", [&] { ui->SetSafeAreaInsets({.left = 10, .top = 50, .bottom = 30}); }},
        {"the scaler's reference",
         [&] {
             scaler->_referenceResolution = {720, 1280};
         }},
        {"the scaler's match mode",
         [&] {
             scaler->_screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
             scaler->_matchWidthOrHeight = 0.25f;
         }},
        {"the safe area left aside", [&] { scaler->_useSafeArea = false; }},
        {"a constant pixel size",
         [&] {
             scaler->_uiScaleMode = ScaleMode::ConstantPixelSize;
             scaler->_scaleFactor = 3.0f;
         }},
        {"the scaler destroyed, at the end of the frame",
         [&] {
             // The pointer is stale after the tick, until the next change assigns the new scaler;
             // a change placed between the two must not use it.
             engine.Destroy(*scaler);
             engine.Tick(kFrame);
         }},
        {"a new scaler", [&] { scaler = canvas.Owner().AddComponent<CanvasScaler>(); }},
        {"a camera canvas", [&] { canvas.SetRenderMode(RenderMode::ScreenSpaceCamera); }},
    };
    const glm::vec2 point{100, 700};
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        (void)canvas.ScreenMapping();  // the mapping before the change, kept
        // The mapping was read just before this, so one kept too long would show up as a mismatch
        // below.
        change.apply();
        const CanvasScreenMapping mapping = canvas.ScreenMapping();
        EXPECT_EQ(mapping.rootRect.min, canvas.RootRect().min);
        EXPECT_EQ(mapping.rootRect.size, canvas.RootRect().size);
        EXPECT_EQ(mapping.scaleFactor, canvas.ScaleFactor());
        EXPECT_EQ(mapping.ToCanvas(point), canvas.ScreenToCanvas(point));
    }
}

// The hit tests carry each element's layout down to its children instead of walking up the
// chain; both must give the same rectangles, to the bit, or a point on a seam could change sides.
TEST_F(LayoutTest, ALayoutCarriedDownMatchesTheChainOnEveryElement) {
    // Most of the values below have no exact binary form, so a different order of arithmetic on
    // the two routes would be likely to show in the last bits.
    Canvas& canvas = MakeCanvas("Canvas", /*scaled=*/true);
    RectTransform& panel = MakeElement(canvas, "Panel", {13.3f, -201.7f}, {-37.1f, 10.9f});
    panel.SetAnchors({0.1f, 0.2f}, {0.93f, 0.71f});  // stretched with the canvas
    panel.SetPivot({0.3f, 0.77f});
    panel.GetTransform().SetLocalScale({0.7f, 1.3f, 1.0f});
    RectTransform& row = MakeElement(panel, "Row", {-4.1f, 7.9f}, {0.0f, 33.3f});
    row.SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    row.GetTransform().SetLocalScale({1.1f, 0.9f, 1.0f});
    RectTransform& cell = MakeElement(row, "Cell", {2.2f, -1.3f}, {17.7f, 19.1f});
    cell.SetAnchors({0.33f, 0.1f}, {0.66f, 0.9f});
    cell.SetPivot({0.0f, 1.0f});
    queue->SetScreenSize({1179, 2556});

    const UiLayout root = canvas.Owner().GetComponent<RectTransform>()->Layout();
    // Each layout needs its parent's finished one, so the calls must go from the root downwards.
    const UiLayout panelLayout = panel.LayoutUnder(&root);
    const UiLayout rowLayout = row.LayoutUnder(&panelLayout);
    const UiLayout cellLayout = cell.LayoutUnder(&rowLayout);
    EXPECT_EQ(panelLayout.CanvasRect(), panel.CanvasRect());
    EXPECT_EQ(rowLayout.CanvasRect(), row.CanvasRect());
    EXPECT_EQ(cellLayout.CanvasRect(), cell.CanvasRect());
    EXPECT_EQ(cellLayout.rect, cell.Rect());
    // The local position must also agree when the parent's rectangle is handed in instead of
    // looked up.
    EXPECT_EQ(cell.LocalPositionIn(row.Rect()), cell.LocalPosition());
}

}  // namespace
}  // namespace engine::testing
