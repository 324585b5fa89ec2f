/*
 * Compares the camera's projection, view and lookup functions with values worked out by hand, and
 * runs the two screen conversions against each other. Each test gets its own engine, and the
 * cameras in it are components on objects that the engine creates. Screen points hold pixels from
 * the bottom-left corner in x and y and the depth along the view direction in z. The lookup tests
 * change tags, enabled flags, active flags and depths, then ask the engine for its cameras again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"

namespace engine::testing {
namespace {

// The tangent of half the 60 degree field of view. At distance 10 the top edge of the view is
// therefore 5.77 above the centre.
constexpr float kTan30 = 0.57735027f;

class CameraTest : public ::testing::Test {
protected:
    // Runs before each test, ahead of the first AddComponent, so the registration is repeated
    // within one process.
    void SetUp() override { RegisterRenderTypes(); }

    // The reference stays usable only as long as the object that carries the camera. With the
    // default tag the camera is a candidate for Camera::Main.
    Camera& MakeCamera(std::string name, std::string tag = Camera::MAIN_CAMERA_TAG) {
        SceneObject& object = engine.CreateObject(std::move(name));
        object.SetTag(std::move(tag));
        return *object.AddComponent<Camera>();
    }

    Engine engine;
};

TEST_F(CameraTest, ScreenEdgesFollowTheVerticalFieldOfViewAndTheAspect) {
    Camera& camera = MakeCamera("Cam");
    // The expected pixels rest on kTan30, so another default angle has to stop the test here.
    ASSERT_FLOAT_EQ(camera.FieldOfView(), 60.0f);
    const glm::vec2 screen(200.0f, 100.0f);  // aspect 2

    struct Case {
        glm::vec3 world;
        glm::vec3 expected;  // pixels x, y and distance
    };
    // The horizontal half-width is the aspect times the vertical one. At distance 4 that is 2 ·
    // 0.577 · 4 = 4.62, which lands on pixel 200, the right edge.
    const Case cases[] = {
        {{0.0f, 0.0f, 10.0f}, {100.0f, 50.0f, 10.0f}},                // centre, straight ahead
        {{0.0f, kTan30 * 10.0f, 10.0f}, {100.0f, 100.0f, 10.0f}},     // top edge
        {{0.0f, -kTan30 * 10.0f, 10.0f}, {100.0f, 0.0f, 10.0f}},      // bottom edge
        {{2.0f * kTan30 * 4.0f, 0.0f, 4.0f}, {200.0f, 50.0f, 4.0f}},  // right edge: +x is right
        {{0.0f, 0.0f, -5.0f}, {100.0f, 50.0f, -5.0f}},                // behind: negative distance
    };
    for (const Case& c : cases) {
        const glm::vec3 p = camera.WorldToScreenPoint(c.world, screen);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
    }

    // Half of 90 degrees has a tangent of 1, so a point 10 up at distance 10 sits exactly on the
    // top edge.
    camera.SetFieldOfView(90.0f);
    EXPECT_NEAR(camera.WorldToScreenPoint({0.0f, 10.0f, 10.0f}, screen).y, 100.0f, 1e-3f);
}

TEST_F(CameraTest, ViewFollowsPositionAndRotationButNotScale) {
    Camera& camera = MakeCamera("Cam");
    Transform& t = camera.GetTransform();
    t.SetPosition({5.0f, 1.0f, -2.0f});
    t.SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f)));  // looks +x
    t.SetLocalScale({3.0f, 3.0f, 3.0f});

    // If the object's scale of 3 entered the view matrix, the point 7 ahead would come out at
    // -2.33 instead of -7.
    const glm::vec4 ahead =
        camera.ViewMatrix() * glm::vec4(t.Position() + t.Forward() * 7.0f, 1.0f);
    EXPECT_NEAR(ahead.x, 0.0f, 1e-4f);
    EXPECT_NEAR(ahead.y, 0.0f, 1e-4f);
    EXPECT_NEAR(ahead.z, -7.0f, 1e-4f);  // OpenGL view space looks down -z
    // Right and up keep their sign while forward turns negative: the world has +z ahead and +x to
    // the right, so the view matrix mirrors one axis.
    const glm::vec4 right = camera.ViewMatrix() * glm::vec4(t.Position() + t.Right(), 1.0f);
    EXPECT_NEAR(right.x, 1.0f, 1e-4f);
    const glm::vec4 up = camera.ViewMatrix() * glm::vec4(t.Position() + t.Up() * 2.0f, 1.0f);
    EXPECT_NEAR(up.y, 2.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenToWorldIsTheInverseOfWorldToScreen) {
    Camera& camera = MakeCamera("Cam");
    Transform& t = camera.GetTransform();
    t.SetPosition({5.0f, 1.0f, -2.0f});
    // angleAxis expects a unit axis, hence the normalize. The tilted axis mixes all three
    // coordinates, so a swapped or negated axis can't cancel out.
    t.SetRotation(glm::angleAxis(glm::radians(35.0f), glm::normalize(glm::vec3(1.0f, 2.0f, 0.5f))));
    t.SetLocalScale({3.0f, 0.5f, 2.0f});  // scale must not bend the frustum

    struct Case {
        float fieldOfView;
        glm::vec2 screen;
        glm::vec3 point;  // pixels x, y and distance
    };
    const Case cases[] = {
        {60.0f, {200.0f, 100.0f}, {100.0f, 50.0f, 10.0f}},     // centre
        {60.0f, {200.0f, 100.0f}, {0.0f, 0.0f, 3.0f}},         // bottom-left corner
        {60.0f, {200.0f, 100.0f}, {200.0f, 100.0f, 0.3f}},     // top-right corner, near plane
        {40.0f, {1080.0f, 1920.0f}, {900.0f, 1800.0f, 6.0f}},  // upright phone, HUD corner
        {90.0f, {640.0f, 480.0f}, {-50.0f, 700.0f, 25.0f}},    // off screen extends the frustum
        {60.0f, {200.0f, 100.0f}, {20.0f, 80.0f, -4.0f}},      // behind the camera
    };
    for (const Case& c : cases) {
        camera.SetFieldOfView(c.fieldOfView);
        // From pixels to the world and back must return the same pixels, for each field of view
        // and screen size.
        const glm::vec3 world = camera.ScreenToWorldPoint(c.point, c.screen);
        const glm::vec3 back = camera.WorldToScreenPoint(world, c.screen);
        EXPECT_NEAR(back.x, c.point.x, 1e-2f) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_NEAR(back.y, c.point.y, 1e-2f) << c.point.x << "," << c.point.y << "," << c.point.z;
        EXPECT_NEAR(back.z, c.point.z, 1e-4f);
        // The third value is depth along the forward axis, not the straight distance. The
        // bottom-left corner at depth 3 is 3.46 left and 1.73 down, about 4.9 from the camera, and
        // still has to report 3.
        EXPECT_NEAR(glm::dot(world - t.Position(), t.Forward()), c.point.z, 1e-4f);
    }

    // And the other way round, from world points spread around the camera.
    camera.SetFieldOfView(60.0f);
    const glm::vec2 screen(200.0f, 100.0f);
    for (const glm::vec3 offset : {glm::vec3(0.0f, 0.0f, 8.0f), glm::vec3(2.0f, -1.0f, 5.0f),
                                   glm::vec3(-7.0f, 3.0f, 2.0f), glm::vec3(1.0f, 1.0f, -3.0f)}) {
        // The offset is in the camera's own axes and is rotated but not scaled, so its z is the
        // depth. The last one lies 3 behind the camera.
        const glm::vec3 world = t.Position() + t.Rotation() * offset;
        const glm::vec3 back =
            camera.ScreenToWorldPoint(camera.WorldToScreenPoint(world, screen), screen);
        EXPECT_NEAR(glm::distance(back, world), 0.0f, 1e-3f) << offset.x << "," << offset.y;
    }

    // The screen centre at distance d is straight ahead; the top edge is tan(fov / 2) · d up.
    const glm::vec3 ahead = camera.ScreenToWorldPoint({100.0f, 50.0f, 4.0f}, screen);
    EXPECT_NEAR(glm::distance(ahead, t.Position() + t.Forward() * 4.0f), 0.0f, 1e-4f);
    const glm::vec3 top = camera.ScreenToWorldPoint({100.0f, 100.0f, 4.0f}, screen);
    // Measured along the camera's up, since the camera is tilted: 0.577 · 4 = 2.31.
    EXPECT_NEAR(glm::dot(top - ahead, t.Up()), kTan30 * 4.0f, 1e-4f);
}

TEST_F(CameraTest, ClipPlanesMapToTheDepthRange) {
    Camera& camera = MakeCamera("Cam");
    camera.SetNearClipPlane(0.5f);
    camera.SetFarClipPlane(50.0f);
    // The camera stands unrotated at the origin, so a world z is directly a distance. On the
    // centre axis the aspect has no effect.
    const glm::mat4 viewProjection = camera.ProjectionMatrix(1.5f) * camera.ViewMatrix();
    const glm::vec4 nearPoint = viewProjection * glm::vec4(0.0f, 0.0f, 0.5f, 1.0f);
    const glm::vec4 farPoint = viewProjection * glm::vec4(0.0f, 0.0f, 50.0f, 1.0f);
    // Depth is in the OpenGL range of -1 to 1 once divided by w, near plane first.
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-4f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-4f);
}

TEST_F(CameraTest, MainCameraIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::Main(engine), nullptr);
    Camera& untagged = MakeCamera("Untagged", "Untagged");
    EXPECT_EQ(Camera::Main(engine), nullptr);

    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    // Both qualify here, and the one created first wins.
    EXPECT_EQ(Camera::Main(engine), &first);

    first.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine), &second);
    first.SetEnabled(true);
    // The component is enabled again before its object is switched off, so this step tests the
    // object's state alone.
    first.Owner().SetActive(false);
    EXPECT_EQ(Camera::Main(engine), &second);
    second.Owner().SetTag("Untagged");
    EXPECT_EQ(Camera::Main(engine), nullptr);

    // Reactivated first, so that the null below comes from the destruction. The second camera has
    // lost its tag by now.
    first.Owner().SetActive(true);
    engine.Destroy(first.Owner());
    // The result is checked after a tick has followed Destroy. From here on `first` must not be
    // used.
    engine.Tick(0.02f);
    EXPECT_EQ(Camera::Main(engine), nullptr);
    (void)untagged;
}

TEST_F(CameraTest, ActiveCamerasAreOrderedByDepthThenCreation) {
    Camera& a = MakeCamera("A");
    Camera& b = MakeCamera("B");
    Camera& c = MakeCamera("C");
    a.SetDepth(1.0f);
    c.SetDepth(-1.0f);
    // An inactive object drops its camera from the list. Once it is back, b's default depth puts
    // it between -1 and 1.
    b.Owner().SetActive(false);
    EXPECT_EQ(Camera::ActiveCameras(engine), (std::vector<Camera*>{&c, &a}));
    b.Owner().SetActive(true);
    EXPECT_EQ(Camera::ActiveCameras(engine), (std::vector<Camera*>{&c, &b, &a}));
}

}  // namespace
}  // namespace engine::testing
