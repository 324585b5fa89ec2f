// Wobble — tests of the camera shake: defaults, ignored repeats, the snap back, the view.
#include "game/runner/CameraShake.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "tests/game/runner/RunnerScene.h"

namespace tz::vesk::game::testing {
namespace {

// Drives a camera shake through the bus and checks the local position and the field of view frame
// by frame. Make puts the shake on a child of a rig at this rest position and runs one frame, so
// it has started before a test publishes anything. A shake request then moves the object around
// the rest position and narrows the view by 10 degrees, while a stop restores the position at once
// and widens the view over time. Frame counts assume 60 frames per second.
constexpr glm::vec3 kRest{0.0f, 6.0f, -8.0f};

class CameraShakeTest : public RunnerScene {
protected:
    /// A rig with the shake on a camera object at the rest position; the camera itself is on
    /// the same object unless `withCamera` is false.
    void Make(bool withCamera = true) {
        engine::SceneObject& rig = engine.CreateObject("Rig");
        engine::SceneObject& object = engine.CreateObject("Main Camera", &rig.GetTransform());
        object.GetTransform().SetLocalPosition(kRest);
        // Added before the shake, and both before the first frame, so the shake can find a camera
        // on its own object when it starts.
        if (withCamera) camera = object.AddComponent<engine::Camera>();
        shake = object.AddComponent<CameraShake>();
        transform = &object.GetTransform();
        Frame();
    }

    glm::vec3 Local() const { return transform->LocalPosition(); }

    engine::Camera* camera = nullptr;
    CameraShake* shake = nullptr;
    engine::Transform* transform = nullptr;
};

TEST_F(CameraShakeTest, NegativeValuesShakeWithTheDefaults) {
    Make();
    GameEvents::InvokeCameraShake(-1.0f, -1.0f);
    EXPECT_TRUE(shake->IsShaking());
    // 0.5 × 0.3: never beyond 0.15 sideways or up, never along z.
    float largest = 0.0f;
    // The limits alone would also hold for a camera that never moves, so the largest offset is
    // recorded and checked after the loop.
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
        const glm::vec3 p = Local();
        ASSERT_EQ(p.z, kRest.z);
        largest = std::max({largest, std::abs(p.x - kRest.x), std::abs(p.y - kRest.y)});
        ASSERT_LE(std::abs(p.x - kRest.x), 0.15f + 1e-6f);
        ASSERT_LE(std::abs(p.y - kRest.y), 0.15f + 1e-6f);
    }
    EXPECT_GT(largest, 0.02f) << "it does move";
}

TEST_F(CameraShakeTest, TheJitterScalesWithTheIntensity) {
    Make();
    // 2.0 × 0.3 allows 0.6 units, four times the default 0.15, so an offset above 0.15 proves that
    // the requested intensity is used.
    GameEvents::InvokeCameraShake(2.0f, 10.0f);
    float largest = 0.0f;
    for (int frame = 0; frame < 240; ++frame) {
        Frame();
        largest = std::max({largest, std::abs(Local().x - kRest.x), std::abs(Local().y - kRest.y)});
        ASSERT_LE(std::abs(Local().x - kRest.x), 0.6f + 1e-5f);
    }
    EXPECT_GT(largest, 0.15f) << "beyond what the default intensity could reach";
}

TEST_F(CameraShakeTest, ARequestWhileShakingChangesNothing) {
    Make();
    shake->StartShakeInternal(0.0f, 10.0f);  // intensity 0: the camera stays at rest
    Frames(5);
    // If this request were accepted, offsets of up to 5 × 0.3 = 1.5 units would move the camera
    // off its rest position.
    GameEvents::InvokeCameraShake(5.0f, 50.0f);
    Frames(60);
    EXPECT_EQ(Local(), kRest);
    EXPECT_TRUE(shake->IsShaking());
}

TEST_F(CameraShakeTest, AStopRestoresTheExactRestPositionInTheSameFrame) {
    Make();
    GameEvents::InvokeCameraShake(1.0f, 20.0f);
    Frames(17);
    // Makes sure the shake has moved the camera, or the restore below would prove nothing.
    ASSERT_NE(Local(), kRest);
    // No frame runs before the checks, so the handler itself must restore the position. The
    // comparison is exact, which leaves no room for rounding left over from the jitter.
    GameEvents::InvokeCameraShakeStop();
    EXPECT_EQ(Local(), kRest);
    EXPECT_FALSE(shake->IsShaking());
    Frames(30);
    EXPECT_EQ(Local(), kRest) << "the shake routine is gone";

    GameEvents::InvokeCameraShakeStop();  // a stop while resting does nothing
    EXPECT_EQ(Local(), kRest);
}

TEST_F(CameraShakeTest, TheViewNarrowsWhileShakingAndWidensBackAfter) {
    Make();
    ASSERT_EQ(shake->OriginalFieldOfView(), 60.0f);
    GameEvents::InvokeCameraShake(0.5f, 10.0f);
    float previous = camera->FieldOfView();
    // Narrowing takes a third of a second, or 20 frames; 25 leave a margin and show that the view
    // then stays at 50.
    for (int frame = 0; frame < 25; ++frame) {
        Frame();
        ASSERT_LE(camera->FieldOfView(), previous);
        previous = camera->FieldOfView();
    }
    EXPECT_EQ(camera->FieldOfView(), 50.0f) << "a third of a second to narrow by 10 degrees";

    GameEvents::InvokeCameraShakeStop();
    // 15 frames are half of the 30 that widening needs, so the view must lie between both ends; 20
    // more pass the end.
    Frames(15);
    EXPECT_GT(camera->FieldOfView(), 50.0f);
    EXPECT_LT(camera->FieldOfView(), 60.0f);
    Frames(20);
    EXPECT_EQ(camera->FieldOfView(), 60.0f) << "half a second to widen";
}

TEST_F(CameraShakeTest, ARestoreDuringTheNarrowingStartsFromTheViewReachedSoFar) {
    Make();
    GameEvents::InvokeCameraShake(0.5f, 10.0f);
    // 5 of the 20 narrowing frames, so the stop arrives while the view is still changing.
    Frames(5);
    const float reached = camera->FieldOfView();
    ASSERT_LT(reached, 60.0f);
    ASSERT_GT(reached, 50.0f);
    GameEvents::InvokeCameraShakeStop();
    Frames(40);
    EXPECT_EQ(camera->FieldOfView(), 60.0f);
    // A narrowing left running beside the widening would pull the view below 60 again in these
    // frames.
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        ASSERT_EQ(camera->FieldOfView(), 60.0f) << "the narrowing was stopped, not resumed";
    }
}

TEST_F(CameraShakeTest, AFrequencyOfZeroLeavesTheCameraAtRestWhileTheViewNarrows) {
    Make();
    // The intensity is the usual 0.5, so it is the zero frequency alone that keeps the camera
    // still.
    GameEvents::InvokeCameraShake(0.5f, 0.0f);
    Frames(30);
    EXPECT_EQ(Local(), kRest);
    EXPECT_EQ(camera->FieldOfView(), 50.0f);
}

TEST_F(CameraShakeTest, WithoutAnyCameraThePositionShakesAndNoViewChanges) {
    Make(false);
    EXPECT_EQ(shake->ShakenCamera(), nullptr);
    GameEvents::InvokeCameraShake(0.5f, 10.0f);
    Frames(30);
    EXPECT_NE(Local(), kRest);
    GameEvents::InvokeCameraShakeStop();
    EXPECT_EQ(Local(), kRest);
}

TEST_F(CameraShakeTest, WithoutACameraOfItsOwnItTakesTheMainCamera) {
    engine::SceneObject& main = engine.CreateObject("Main");
    // The main camera has to exist before Make runs the first frame, when the shake settles which
    // camera it uses.
    main.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    auto* mainCamera = main.AddComponent<engine::Camera>();
    mainCamera->SetFieldOfView(70.0f);
    Make(false);
    EXPECT_EQ(shake->ShakenCamera(), mainCamera);
    EXPECT_EQ(shake->OriginalFieldOfView(), 70.0f);
    GameEvents::InvokeCameraShake(0.5f, 10.0f);
    Frames(30);
    // 70 − 10 = 60: the view narrows by 10 degrees from its own starting value, not to a fixed 50.
    EXPECT_EQ(mainCamera->FieldOfView(), 60.0f);
}

TEST_F(CameraShakeTest, DestroyingItRemovesItsHandlers) {
    Make();
    GameEvents::InvokeCameraShake(0.5f, 10.0f);
    Frame();
    // Only the component is destroyed, in the middle of a shake. Position and view may stay
    // wherever they were, but nothing may go on changing them.
    engine.Destroy(*shake);
    Frame();
    EXPECT_EQ(GameEvents::OnCameraShake.HandlerCount(), 0u);
    EXPECT_EQ(GameEvents::OnCameraShakeStop.HandlerCount(), 0u);
    const glm::vec3 left = Local();
    const float view = camera->FieldOfView();
    Frames(30);
    EXPECT_EQ(Local(), left);
    EXPECT_EQ(camera->FieldOfView(), view);
}

}  // namespace
}  // namespace tz::vesk::game::testing
