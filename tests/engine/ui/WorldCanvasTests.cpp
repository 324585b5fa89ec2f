// World-space canvases take pointer input through a camera: the ray from the screen point meets
// the canvas's plane and the element test runs there.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRaycast.h"
#include "tests/engine/ui/UiFixture.h"

namespace engine::testing {
namespace {

/// A main camera ten units in front of a 400 × 300 canvas at the origin, a hundred canvas
/// units to the world unit, with two 100 × 100 images that share the seam x = 0.
class WorldCanvasTest : public UiFixture {
protected:
    WorldCanvasTest() {
        RegisterRenderTypes();
        SceneObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.SetTag(Camera::MAIN_CAMERA_TAG);
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = cameraObject.AddComponent<Camera>();
        canvas = &MakeWorldCanvas("World", {0, 0, 0});
        left = &MakeImage(*canvas, "Left", {-50, 0}, {100, 100});
        right = &MakeImage(*canvas, "Right", {50, 0}, {100, 100});
    }

    Canvas& MakeWorldCanvas(const std::string& name, glm::vec3 position) {
        Canvas& made = MakeCanvas(name);
        made.SetRenderMode(RenderMode::WorldSpace);
        made.Owner().GetComponent<RectTransform>()->SetSizeDelta({400, 300});
        made.GetTransform().SetPosition(position);
        made.GetTransform().SetLocalScale(glm::vec3(0.01f));
        return made;
    }

    /// Where a point of `on`'s canvas shows on the 1080 × 1920 screen.
    glm::vec2 Screen(const Canvas& on, glm::vec2 canvasPoint) const {
        const glm::vec3 world =
            on.GetTransform().TransformPoint({canvasPoint.x, canvasPoint.y, 0.0f});
        return glm::vec2(camera->WorldToScreenPoint(world, {1080, 1920}));
    }

    Camera* camera = nullptr;
    Canvas* canvas = nullptr;
    Image* left = nullptr;
    Image* right = nullptr;
};

TEST_F(WorldCanvasTest, TheRayThroughTheCameraFindsTheElementAndSeamsStayHalfOpen) {
    struct Case {
        glm::vec2 point;  // on the canvas
        Graphic* expected;
    };
    const Case cases[] =
        {
            {{-50, 0}, left},     {{50, 20}, right},  //
            {{0, 0}, right},  // the seam goes to the one whose min edge it is
            {{-0.5f, 0}, left},   {{99.5f, 0}, right},   {{100.5f, 0}, nullptr},
            {{0, 49.5f}, right},  {{0, 50.5f}, nullptr}, {{0, -49.5f}, right},
            {{-150, 0}, nullptr},  // on the canvas, under no image
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(RaycastTopmost(engine, Screen(*canvas, c.point)), c.expected);
    }
    // The runner's manual walk keeps to screen-space canvases.
    EXPECT_FALSE(CanvasWalkHit(engine, Screen(*canvas, {50, 0})));
}

TEST_F(WorldCanvasTest, ScreenCanvasesComeFirstThenTheNearestWorldCanvas) {
    const glm::vec2 centre = Screen(*canvas, {10, 0});
    Canvas& nearer = MakeWorldCanvas("Nearer", {0, 0, -3});
    Image& front = MakeImage(nearer, "Front", {0, 0}, {100, 100});
    EXPECT_EQ(RaycastTopmost(engine, centre), &front);
    front.SetRaycastTarget(false);  // the press falls through to the canvas behind
    EXPECT_EQ(RaycastTopmost(engine, centre), right);

    Canvas& overlay = MakeCanvas("Overlay");
    Image& hud = MakeImage(overlay, "Hud", {0, 0}, {100, 100});
    EXPECT_EQ(RaycastTopmost(engine, {540, 960}), &hud);
}

TEST_F(WorldCanvasTest, NoCameraACanvasBehindItOrEdgeOnTakesNoHit) {
    const glm::vec2 point = Screen(*canvas, {50, 0});
    ASSERT_EQ(RaycastTopmost(engine, point), right);

    canvas->GetTransform().SetPosition({0, 0, -20});  // behind the camera
    EXPECT_EQ(RaycastTopmost(engine, point), nullptr);
    canvas->GetTransform().SetPosition({0, 0, 0});
    canvas->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    EXPECT_EQ(RaycastTopmost(engine, point), nullptr);
    canvas->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    ASSERT_EQ(RaycastTopmost(engine, point), right);

    camera->Owner().SetTag("Untagged");  // no main camera and no camera of its own
    EXPECT_EQ(RaycastTopmost(engine, point), nullptr);
    canvas->SetWorldCamera(camera);  // its own camera serves without the tag
    EXPECT_EQ(RaycastTopmost(engine, point), right);
}

TEST_F(WorldCanvasTest, ATapClicksAWorldButtonAndCountsAsOverTheUi) {
    MakeEventSystem();
    Button* button = right->Owner().AddComponent<Button>();
    int clicks = 0;
    button->OnClick().AddListener([&] { ++clicks; });
    const glm::vec2 point = Screen(*canvas, {50, 0});
    EXPECT_TRUE(input->IsPointOverUi(point));
    Tap(point);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(input->IsPointOverUi(Screen(*canvas, {-150, 0})));
}

TEST_F(WorldCanvasTest, ItsDrawItemsStayInCanvasUnitsApartFromTheScreenOnes) {
    Canvas& overlay = MakeCanvas("Overlay");
    MakeImage(overlay, "Hud", {0, 0}, {100, 100});
    right->_sprite = "panel";
    UiDrawList list;
    list.Gather(engine);
    ASSERT_EQ(list.Items().size(), 1u);  // the overlay's image only
    list.GatherWorld(engine);
    ASSERT_EQ(list.WorldBatches().size(), 1u);
    const UiWorldBatch& batch = list.WorldBatches()[0];
    EXPECT_EQ(batch.canvas, canvas);
    ASSERT_EQ(batch.end - batch.begin, 2u);
    const UiDrawItem& drawn = list.WorldItems()[batch.begin + 1];
    EXPECT_EQ(drawn.graphic, right);
    EXPECT_EQ(drawn.rect, (UiRect{{0, -50}, {100, 100}}));
    EXPECT_EQ(drawn.sprite, "panel");
    EXPECT_EQ(drawn.unitScale, 1.0f);
}

}  // namespace
}  // namespace engine::testing
