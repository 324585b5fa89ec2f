/*
 * Checks which graphic a screen point hits, using two searches over the same canvases.
 * RaycastTopmost returns the graphic in front, or null, while CanvasWalkHit only tells whether the
 * point is on a graphic; they differ on canvas groups, which only the first respects. The early
 * tests fix the rules: edges, drawing order, disabled parts and canvas modes. The last two ask for
 * an answer, change the scene and ask again, so that a result kept from before the change shows up
 * as a failure. Most cases are rows of tables, each with a change to apply and the answer expected
 * after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRaycast.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

// Adds no canvas of its own: the tests need different canvases, and the last two build theirs anew
// for each row.
class HitTestTest : public UiFixture {
protected:
    // Screen pixels of a canvas point on the unscaled 1080 × 1920 canvas.
    static glm::vec2 Screen(glm::vec2 canvasPoint) { return canvasPoint + glm::vec2(540, 960); }
};

TEST_F(HitTestTest, RectanglesAreHalfOpenSoASeamReachesExactlyOneWidget) {
    Canvas& canvas = MakeCanvas("Canvas");
    Image& left = MakeImage(canvas, "Left", {-50, 0}, {100, 100});   // x in [-100, 0)
    Image& right = MakeImage(canvas, "Right", {50, 0}, {100, 100});  // x in [0, 100)
    // A null expected graphic means that the point hits nothing.
    struct Case {
        glm::vec2 point;
        Graphic* expected;
    };
    // Both images are 100 high around y 0, so they cover y from -50 up to, but not including, 50.
    // At x 0 only the right image can answer, which is why the bottom edge point expects it.
    const Case cases[] = {
        {{-100, 0}, &left},    // the min edge belongs to the rectangle
        {{-0.01f, 0}, &left},  //
        {{0, 0}, &right},      // the seam goes to the one whose min edge it is
        {{99.99f, 0}, &right}, {{100, 0}, nullptr},  // the max edge does not
        {{0, 50}, nullptr},                          // nor the top
        {{0, -50}, &right},                          // the bottom does
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(RaycastTopmost(engine, Screen(c.point)), c.expected);
        // The walk gives no graphic, so it is compared only on whether something was hit.
        EXPECT_EQ(CanvasWalkHit(engine, Screen(c.point)), c.expected != nullptr);
    }
}

TEST_F(HitTestTest, TheTopmostGraphicThatTakesHitsWins) {
    Canvas& back = MakeCanvas("Back", false, 0);
    Canvas& front = MakeCanvas("Front", false, 5);
    // Half widths are 200 for Low, 100 for High and 25 for Child. So 0 lies in all three, 80 only
    // in High and Low, and 150 only in Low.
    Image& low = MakeImage(back, "Low", {0, 0}, {400, 400});
    Image& high = MakeImage(front, "High", {0, 0}, {200, 200});
    Image& child = MakeImage(high, "Child", {0, 0}, {50, 50});  // drawn after its parent

    EXPECT_EQ(RaycastTopmost(engine, Screen({0, 0})), &child);
    EXPECT_EQ(RaycastTopmost(engine, Screen({80, 0})), &high);
    EXPECT_EQ(RaycastTopmost(engine, Screen({150, 0})), &low);

    child.SetRaycastTarget(false);  // lets the hit fall through to what lies below
    EXPECT_EQ(RaycastTopmost(engine, Screen({0, 0})), &high);
    high.Owner().SetActive(false);
    EXPECT_EQ(RaycastTopmost(engine, Screen({0, 0})), &low);
    high.Owner().SetActive(true);
    // High is active again and would be hit at the centre. The group sits on the front canvas's
    // own object, so it lets hits through for everything on that canvas and the back canvas
    // answers.
    front.Owner().AddComponent<CanvasGroup>()->_blocksRaycasts = false;
    EXPECT_EQ(RaycastTopmost(engine, Screen({0, 0})), &low);
    // Low ends at 200, so 300 is outside every graphic and the result is null.
    EXPECT_FALSE(RaycastTopmost(engine, Screen({300, 300})));
}

TEST_F(HitTestTest, OnlyAGraphicWhoseOwnRectangleHoldsThePointAndThatTakesHitsIsFound) {
    Canvas& canvas = MakeCanvas("Canvas");
    // In canvas units the panel reaches from -200 to 200, Wide from -150 to 150, and Small,
    // centred on 100, from 75 to 125. The point 180 is thus in the panel only, and 0 is in Wide
    // but not in Small.
    RectTransform& panel = MakeElement(canvas, "Panel", {0, 0}, {400, 400});  // no graphic
    CanvasGroup& group = *panel.Owner().AddComponent<CanvasGroup>();
    Image& wide = MakeImage(panel, "Wide", {0, 0}, {300, 300});
    Image& small = MakeImage(wide, "Small", {100, 0}, {50, 50});
    // A graphic on an object without a rect transform has no rectangle to be hit in.
    SceneObject& bare = engine.CreateObject("Bare", &canvas.GetTransform());
    // This image stays for the whole table, so the rows that expect null also show that it is not
    // hit.
    bare.AddComponent<Image>();
    struct Case {
        const char* name;
        std::function<void()> change;
        glm::vec2 point;
        Graphic* expected;
    };
    // The rows share one scene and change it through references. Disabling Wide switches off only
    // that graphic, so its child can still be hit; the group on the panel reaches Small through
    // Wide, which has no group of its own.
    const Case cases[] = {
        {"the child drawn last", [] {}, {100, 0}, &small},
        {"the parent around it", [] {}, {0, 0}, &wide},
        {"inside the panel, outside every graphic", [] {}, {180, 0}, nullptr},
        {"outside the child, its parent not a target",
         [&] { wide.SetRaycastTarget(false); },
         {0, 0},
         nullptr},
        {"inside the child, its parent disabled",
         [&] { wide.SetEnabled(false); },
         {100, 0},
         &small},
        {"a group two levels up blocks", [&] { group._blocksRaycasts = false; }, {100, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what an earlier row may have changed, and has to come before this row's change.
        // Otherwise Wide would still be disabled or the group still letting hits through in the
        // next row. A row that changes something else needs its reset here too.
        wide.SetRaycastTarget(true);
        wide.SetEnabled(true);
        group._blocksRaycasts = true;
        c.change();
        EXPECT_EQ(RaycastTopmost(engine, Screen(c.point)), c.expected);
    }
}

TEST_F(HitTestTest, TheCanvasWalkSkipsWorldCanvasesAndCameraCanvasesWithoutACamera) {
    RegisterRenderTypes();
    Canvas& canvas = MakeCanvas("Canvas");
    MakeImage(canvas, "Panel", {0, 0}, {200, 200});
    const glm::vec2 centre = Screen({0, 0});
    // Shows that the point is hit to begin with, so the misses below come from the canvas's mode
    // and not from the layout.
    ASSERT_TRUE(CanvasWalkHit(engine, centre));

    canvas.SetRenderMode(RenderMode::WorldSpace);
    EXPECT_FALSE(CanvasWalkHit(engine, centre));
    // No camera has been set yet, so the canvas is still left out. Giving it one below is enough
    // to bring the hit back at the same pixel.
    canvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    EXPECT_FALSE(CanvasWalkHit(engine, centre));
    canvas.SetWorldCamera(engine.CreateObject("Cam").AddComponent<Camera>());
    EXPECT_TRUE(CanvasWalkHit(engine, centre));
}

TEST_F(HitTestTest, TheCanvasWalkLooksThroughElementsWithoutGraphicsToTheirChildren) {
    Canvas& canvas = MakeCanvas("Canvas");
    // The group covers x from 0 to 400. The button is placed relative to it, so its centre is at
    // 200 + 50 = 250 and it covers 200 to 300.
    RectTransform& group = MakeElement(canvas, "Group", {200, 0}, {400, 400});
    Image& button = MakeImage(group, "Button", {50, 0}, {100, 100});
    EXPECT_TRUE(CanvasWalkHit(engine, Screen({250, 0})));
    EXPECT_FALSE(CanvasWalkHit(engine, Screen({150, 0})));  // inside the group, no graphic
    button.Owner().SetActive(false);
    EXPECT_FALSE(CanvasWalkHit(engine, Screen({250, 0})));
}

TEST_F(HitTestTest, TheListOfCanvasesFollowsEveryChangeMadeSinceItWasLastAskedFor) {
    // Back (order 0) is a root; Front (order 5) sits under a plain Holder object. The list is
    // asked for once, then changed, then asked for again in the same frame unless said.
    struct Case {
        const char* what;
        // The objects come in as parameters because each row gets a newly built scene.
        std::function<void(Canvas& back, Canvas& front, SceneObject& holder)> change;
        std::vector<std::string> expected;
    };
    // The expected names are in sorting order, lowest first. Raising Back from 0 to 10 puts it
    // after Front, which has 5. A canvas below another canvas is not listed, which is why the rows
    // that move Front or its holder under Back leave only Back.
    const std::vector<Case> cases{
        {"nothing", [](Canvas&, Canvas&, SceneObject&) {}, {"Back", "Front"}},
        {"the back canvas's order raised by its setter",
         [](Canvas& back, Canvas&, SceneObject&) { back.SetSortingOrder(10); },
         {"Front", "Back"}},
        {"the back canvas's order written by address",
         [](Canvas& back, Canvas&, SceneObject&) {
             // Writes the field without going through the setter, so the list has to notice a new
             // value that no setter announced.
             const FieldInfo* field = back.Type().FindField("_sortingOrder");
             // A failed assertion in here leaves only the lambda. The test then goes on and
             // compares the names of an unchanged scene.
             ASSERT_NE(field, nullptr);
             *static_cast<int*>(field->address(back)) = 10;
         },
         {"Front", "Back"}},
        {"the front canvas disabled",
         [](Canvas&, Canvas& front, SceneObject&) { front.SetEnabled(false); },
         {"Back"}},
        {"the holder deactivated",
         [](Canvas&, Canvas&, SceneObject& holder) { holder.SetActive(false); },
         {"Back"}},
        {"the front canvas moved under the back one",
         [](Canvas& back, Canvas& front, SceneObject&) {
             front.GetTransform().SetParent(&back.GetTransform());
         },
         {"Back"}},
        {"the holder moved under the back canvas",
         [](Canvas& back, Canvas&, SceneObject& holder) {
             // Front's own parent does not change here, only the parent above it, yet Front stops
             // being a root.
             holder.GetTransform().SetParent(&back.GetTransform());
         },
         {"Back"}},
        {"a canvas added to the holder",
         [](Canvas&, Canvas&, SceneObject& holder) {
             // Front is a child of the holder, so once the holder has a canvas Front is no longer
             // a root and the holder takes its place in the list.
             holder.AddComponent<RectTransform>();
             holder.AddComponent<Canvas>();
         },
         {"Back", "Holder"}},
        {"the front canvas destroyed, at the end of the frame",
         [this](Canvas&, Canvas& front, SceneObject&) {
             engine.Destroy(front.Owner());
             // Destroy takes effect only at the end of a frame, so the tick is needed before the
             // list can lose the canvas.
             engine.Tick(kFrame);
         },
         {"Back"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the scene of the row before, whose canvases would otherwise be listed as well.
        engine.DestroyAllNow();
        Canvas& back = MakeCanvas("Back", false, 0);
        SceneObject& holder = engine.CreateObject("Holder");
        Canvas& front = MakeCanvas("Front", false, 5);
        front.GetTransform().SetParent(&holder.GetTransform());
        // Asks for the list before the change, so an answer kept from here would be wrong
        // afterwards. It also shows that a plain parent does not keep Front from being a root.
        ASSERT_EQ(ui->Canvases().size(), 2u);
        c.change(back, front, holder);
        std::vector<std::string> names;
        // Names can be written in the table before the row's objects exist; pointers could not.
        for (const Canvas* canvas : ui->Canvases()) names.push_back(canvas->Owner().Name());
        EXPECT_EQ(names, c.expected);
    }
}

TEST_F(HitTestTest, BothWalksAnswerEveryChangeToTheCanvasTreeMadeSinceTheLastWalk) {
    // Canvas > Panel (no graphic) > Button, and Far (an element off to the side) on the same
    // canvas. Both walks run once before the change, then again in the same frame unless said.
    struct Case {
        const char* what;
        std::function<void(Canvas&, RectTransform& panel, Image& button, RectTransform& far)>
            change;
        glm::vec2 point;
        std::string topmost;  // empty: no graphic is hit
        // Kept apart from the topmost name because the two searches may disagree, as they do in
        // the row with the canvas group.
        bool walkHit;
    };
    // The button covers -50 to 50, the panel -200 to 200 and Far 250 to 350, and only the button
    // has a graphic. Before the change, 0 hits the button while 150 and 300 hit nothing.
    const std::vector<Case> cases{
        {"nothing", [](Canvas&, RectTransform&, Image&, RectTransform&) {}, {0, 0}, "Button", true},
        {"the button deactivated",
         [](Canvas&, RectTransform&, Image& button, RectTransform&) {
             button.Owner().SetActive(false);
         },
         {0, 0},
         "",
         false},
        {"the panel deactivated",
         [](Canvas&, RectTransform& panel, Image&, RectTransform&) {
             // The button itself stays active; it drops out because its parent is inactive.
             panel.Owner().SetActive(false);
         },
         {0, 0},
         "",
         false},
        {"the button's graphic disabled",
         [](Canvas&, RectTransform&, Image& button, RectTransform&) { button.SetEnabled(false); },
         {0, 0},
         "",
         false},
        {"the button no longer a target",
         [](Canvas&, RectTransform&, Image& button, RectTransform&) {
             button.SetRaycastTarget(false);
         },
         {0, 0},
         "",
         false},
        {"the button moved by its setter",
         [](Canvas&, RectTransform&, Image& button, RectTransform&) {
             // The button now covers x from 100 to 200, so 150, empty when first asked, must hit
             // it.
             button.Owner().GetComponent<RectTransform>()->SetAnchoredPosition({150, 0});
         },
         {150, 0},
         "Button",
         true},
        {"the button's size written by address",
         [](Canvas&, RectTransform&, Image& button, RectTransform&) {
             RectTransform& rect = *button.Owner().GetComponent<RectTransform>();
             // As with the sorting order, this goes round the setter. A rectangle of zero size
             // holds no point, since its max edge is left out, so even its centre misses.
             const FieldInfo* field = rect.Type().FindField("_sizeDelta");
             ASSERT_NE(field, nullptr);
             *static_cast<glm::vec2*>(field->address(rect)) = {0, 0};
         },
         {0, 0},
         "",
         false},
        {"the button moved under the far element",
         [](Canvas&, RectTransform&, Image& button, RectTransform& far) {
             // With false the button keeps its position relative to its parent and not its place
             // on the screen, so it ends up in the middle of Far, at 300.
             button.GetTransform().SetParent(&far.GetTransform(), false);
         },
         {300, 0},
         "Button",
         true},
        {"a graphic added to the panel",
         [](Canvas&, RectTransform& panel, Image&, RectTransform&) {
             // The point 150 is outside the button but inside the panel, which can be hit once it
             // has a graphic.
             panel.Owner().AddComponent<Image>();
         },
         {150, 0},
         "Panel",
         true},
        {"an image made over the button",
         [this](Canvas& canvas, RectTransform&, Image&, RectTransform&) {
             // Made last and directly under the canvas, so it is drawn after the panel and the
             // button inside it.
             MakeImage(canvas, "Cover", {0, 0}, {50, 50});
         },
         {0, 0},
         "Cover",
         true},
        {"a group above the button that lets hits through (only the topmost search asks)",
         [](Canvas&, RectTransform& panel, Image&, RectTransform&) {
             // The one row where the searches differ: the topmost search passes over the button
             // because of the group, while the walk still reports it.
             panel.Owner().AddComponent<CanvasGroup>()->_blocksRaycasts = false;
         },
         {0, 0},
         "",
         true},
        {"the button's graphic destroyed, at the end of the frame",
         [this](Canvas&, RectTransform&, Image& button, RectTransform&) {
             // Destroys only the image component. The button's object stays in the tree without a
             // graphic, unlike in the next row, where the object itself goes.
             engine.Destroy(button);
             engine.Tick(kFrame);
         },
         {0, 0},
         "",
         false},
        {"the button destroyed, at the end of the frame",
         [this](Canvas&, RectTransform&, Image& button, RectTransform&) {
             engine.Destroy(button.Owner());
             engine.Tick(kFrame);
         },
         {0, 0},
         "",
         false},
        {"the panel destroyed at the end of the frame, then an image made in its place",
         [this](Canvas& canvas, RectTransform& panel, Image&, RectTransform&) {
             // The button goes with its panel. The new image is made after the tick, so the
             // searches have to drop the old elements and find the new one in the same step.
             engine.Destroy(panel.Owner());
             engine.Tick(kFrame);
             MakeImage(canvas, "Cover", {0, 0}, {50, 50});
         },
         {0, 0},
         "Cover",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.DestroyAllNow();
        Canvas& canvas = MakeCanvas("Canvas");
        RectTransform& panel = MakeElement(canvas, "Panel", {0, 0}, {400, 400});
        Image& button = MakeImage(panel, "Button", {0, 0}, {100, 100});
        RectTransform& far = MakeElement(canvas, "Far", {300, 0}, {100, 100});
        // Every point of the table is asked before the change, so no answer is new.
        for (const glm::vec2 point : {glm::vec2(0, 0), glm::vec2(150, 0), glm::vec2(300, 0)}) {
            // The results are not used: the calls are there to have both searches answer before
            // the change. A row with a new point needs that point in this list as well.
            RaycastTopmost(engine, Screen(point));
            CanvasWalkHit(engine, Screen(point));
        }
        c.change(canvas, panel, button, far);
        const Graphic* hit = RaycastTopmost(engine, Screen(c.point));
        // A miss gives null, which is turned into an empty name to match the table.
        EXPECT_EQ(hit ? hit->Owner().Name() : std::string(), c.topmost);
        EXPECT_EQ(CanvasWalkHit(engine, Screen(c.point)), c.walkHit);
    }
}

}  // namespace
}  // namespace engine::testing
