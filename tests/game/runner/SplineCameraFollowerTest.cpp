// Wobble — tests of the camera follower: parking, subscriptions, speed copy, offset, the stop.
#include "game/runner/SplineCameraFollower.h"

#include <vector>

#include "engine/tween/Ease.h"
#include "game/runner/SimpleSplinePlayer.h"
#include "tests/game/runner/RunnerScene.h"

namespace tz::vesk::game::testing {
namespace {

/// A player follower (driven by hand, no runner input) and a camera rig with its own follower.
class SplineCameraFollowerTest : public RunnerScene {
protected:
    // Gives the camera follower a sideways offset, a speed and a running state that parking must
    // undo, so the checks after Initialize see a real change. Initialize is left to each test,
    // which may alter fields first.
    SplineCameraFollowerTest() {
        runner = MakeOnFollower<SimpleSplinePlayer>("Player", &playerFollower);
        camera = MakeOnFollower<SplineCameraFollower>("CameraRig", &cameraFollower);
        cameraFollower->SetMotionOffset({0.4f, 2.0f});
        cameraFollower->SetFollowSpeed(3.0f);
        cameraFollower->SetFollow(true);
        // Both references have to be in place before Initialize, which logs an error and
        // subscribes to nothing when the camera follower is missing.
        SetField(*camera, "_cameraFollower", engine::Ref<engine::SplineFollower>(cameraFollower));
        SetField(*camera, "splinePlayer", engine::Ref<SimpleSplinePlayer>(runner));
        // The runner is only a source of the sideways offset here: no spline of its own, so it
        // leaves its follower alone and the test drives it.
        runner->SetEnabled(false);
    }

    void Initialize() { camera->Initialize(spline, playerFollower); }

    SimpleSplinePlayer* runner = nullptr;
    engine::SplineFollower* playerFollower = nullptr;
    SplineCameraFollower* camera = nullptr;
    engine::SplineFollower* cameraFollower = nullptr;
};

// Parking copies the player's fraction, stops the follower and clears only the x part of the
// offset: (0.4, 2.0) becomes (0.0, 2.0).
TEST_F(SplineCameraFollowerTest, InitializeParksTheCameraAtThePlayersPlace) {
    playerFollower->SetFraction(0.3f);
    Initialize();
    EXPECT_EQ(cameraFollower->Fraction(), 0.3f);
    EXPECT_EQ(cameraFollower->FollowSpeed(), 0.0f);
    EXPECT_FALSE(cameraFollower->Follow());
    EXPECT_EQ(cameraFollower->GetFollowMode(), engine::FollowMode::Uniform);
    EXPECT_EQ(cameraFollower->MotionOffset(), glm::vec2(0.0f, 2.0f)) << "the height stays";
    EXPECT_FALSE(camera->IsGameStarted());
    EXPECT_FALSE(camera->IsGameEnded());
}

TEST_F(SplineCameraFollowerTest, InitializingAgainLeavesOneSubscriptionPerEvent) {
    // If a repeat call subscribed without dropping the earlier handlers, each count would be 3
    // after this loop.
    for (int i = 0; i < 3; ++i) Initialize();
    EXPECT_EQ(GameEvents::OnGameStart.HandlerCount(), 1u);
    EXPECT_EQ(GameEvents::OnGameOver.HandlerCount(), 1u);
    EXPECT_EQ(GameEvents::OnLevelSuccess.HandlerCount(), 1u);

    // And a re-initialisation after a finished run returns to parked.
    GameEvents::InvokeGameStart();
    GameEvents::InvokeGameOver();
    // Has to clear the ended state: with it still set, the game start below would be ignored and
    // the camera would stay parked.
    Initialize();
    EXPECT_FALSE(camera->IsGameEnded());
    EXPECT_EQ(GameEvents::OnGameOver.HandlerCount(), 1u);
    GameEvents::InvokeGameStart();
    EXPECT_TRUE(cameraFollower->Follow());
}

TEST_F(SplineCameraFollowerTest, WithoutACameraFollowerItLogsAndStaysUnsubscribed) {
    // Replaces the reference set by the fixture with an empty one. Initialize must give up before
    // subscribing, or a later game event would reach a camera with nothing to move.
    SetField(*camera, "_cameraFollower", engine::Ref<engine::SplineFollower>());
    Initialize();
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(log.Entries()[0].message, SplineCameraFollower::kMissingFollowerError);
    EXPECT_EQ(GameEvents::OnGameStart.HandlerCount(), 0u);
    EXPECT_EQ(GameEvents::OnGameOver.HandlerCount(), 0u);
}

TEST_F(SplineCameraFollowerTest, ItFollowsFromTheGameStartAtThePlayersSpeedInTheSameFrame) {
    Initialize();
    Frame();
    EXPECT_FALSE(cameraFollower->Follow());
    GameEvents::InvokeGameStart();
    EXPECT_TRUE(cameraFollower->Follow());

    playerFollower->SetFollowSpeed(6.5f);
    playerFollower->SetFollow(true);
    // One frame has to be enough: a camera that copied the speed a frame late would still show the
    // old value here.
    Frame();
    EXPECT_EQ(cameraFollower->FollowSpeed(), 6.5f);
    playerFollower->SetFollowSpeed(0.0f);  // a grinder holds the runner
    Frame();
    EXPECT_EQ(cameraFollower->FollowSpeed(), 0.0f);
}

TEST_F(SplineCameraFollowerTest, ItTakesAShareOfTheRunnersOffsetWithinItsOwnClamp) {
    struct Case {
        float runnerOffset;
        float sensitivity;
        float expectedTarget;
    };
    // The expected target is the runner's offset times the sensitivity, held within 1.5 either
    // side: 3 * 0.3 = 0.9 passes through, while 6 * 0.3 = 1.8 is cut to 1.5 and -3 * 1 to -1.5.
    const std::vector<Case> cases = {
        {3.0f, 0.3f, 0.9f}, {-3.0f, 0.3f, -0.9f}, {-3.0f, 1.0f, -1.5f}, {6.0f, 0.3f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runnerOffset);
        SetField(*camera, "_lateralSensitivity", c.sensitivity);
        // Brings the offset back to 0 for each row; left at 0.9 from the first row, it would have
        // to shrink on its way to -0.9 and break the check that its size does not fall.
        Initialize();
        GameEvents::InvokeGameStart();
        runner->_currentLateralOffset = c.runnerOffset;
        float previous = 0.0f;
        for (int frame = 0; frame < 240; ++frame) {
            Frame();
            const float offset = camera->CurrentLateralOffset();
            ASSERT_FLOAT_EQ(camera->TargetLateralOffset(), c.expectedTarget);
            ASSERT_LE(std::abs(offset), std::abs(camera->TargetLateralOffset()));
            ASSERT_GE(std::abs(offset), std::abs(previous));
            ASSERT_EQ(cameraFollower->MotionOffset(), glm::vec2(offset, 2.0f));
            previous = offset;
        }
        EXPECT_FLOAT_EQ(previous, c.expectedTarget);
    }
}

TEST_F(SplineCameraFollowerTest, TheEndOfTheRunEasesToAStopAndKeepsTheSidewaysOffset) {
    Initialize();
    GameEvents::InvokeGameStart();
    playerFollower->SetFollowSpeed(6.5f);
    playerFollower->SetFollow(true);
    runner->_currentLateralOffset = 3.0f;
    Frames(60);
    ASSERT_EQ(cameraFollower->FollowSpeed(), 6.5f);
    const float offset = camera->CurrentLateralOffset();
    ASSERT_GT(offset, 0.8f);

    GameEvents::InvokeGameOver();
    runner->_currentLateralOffset = -3.0f;  // ignored from now on
    for (int frame = 1; frame <= 89; ++frame) {
        Frame();
        // The slowdown lasts 1.5 s. Halfway, OutQuad gives 0.75, so the speed is 6.5 * 0.25 =
        // 1.625. The loop stops just short of the end, where rounding could settle the finishing
        // frame either way.
        const float t = static_cast<float>(frame) * kFrame / 1.5f;
        const float expected = 6.5f * (1.0f - engine::EvaluateEase(engine::Ease::OutQuad, t));
        ASSERT_NEAR(cameraFollower->FollowSpeed(), expected, 1e-3f) << "frame " << frame;
        ASSERT_TRUE(cameraFollower->Follow());
    }
    Frames(2);
    EXPECT_EQ(cameraFollower->FollowSpeed(), 0.0f);
    EXPECT_FALSE(cameraFollower->Follow());
    EXPECT_EQ(camera->CurrentLateralOffset(), offset);
    EXPECT_EQ(cameraFollower->MotionOffset().x, offset);

    // Later ends and starts change nothing.
    GameEvents::InvokeLevelSuccess();
    GameEvents::InvokeGameOver();
    GameEvents::InvokeGameStart();
    Frames(10);
    EXPECT_FALSE(cameraFollower->Follow());
    EXPECT_EQ(cameraFollower->FollowSpeed(), 0.0f);
    // No tween left running shows that the repeated ends did not start a second slowdown.
    EXPECT_EQ(engine::TweenSystem::Of(engine).ActiveCount(), 0);
}

TEST_F(SplineCameraFollowerTest, AGameStartAfterTheEndDoesNothing) {
    Initialize();
    // Success ends the run just as game over does, even when the run never began.
    GameEvents::InvokeLevelSuccess();
    GameEvents::InvokeGameStart();
    EXPECT_FALSE(camera->IsGameStarted());
    EXPECT_FALSE(cameraFollower->Follow());
}

TEST_F(SplineCameraFollowerTest, DestroyingItRemovesItsHandlersAndStopsTheSlowdown) {
    Initialize();
    GameEvents::InvokeGameStart();
    // Set directly, with no frame before the game over, so the copy of the player's speed cannot
    // overwrite it and the slowdown begins from 6.5.
    cameraFollower->SetFollowSpeed(6.5f);
    GameEvents::InvokeGameOver();
    Frames(10);
    engine.Destroy(*camera);
    Frame();
    EXPECT_EQ(GameEvents::OnGameStart.HandlerCount(), 0u);
    EXPECT_EQ(GameEvents::OnGameOver.HandlerCount(), 0u);
    EXPECT_EQ(GameEvents::OnLevelSuccess.HandlerCount(), 0u);
    const float frozen = cameraFollower->FollowSpeed();
    Frames(100);
    EXPECT_EQ(cameraFollower->FollowSpeed(), frozen);
    // Follow still being on shows that the slowdown never finished: its end would have switched
    // the follower off, as in the test of the run's end.
    EXPECT_TRUE(cameraFollower->Follow());
}

}  // namespace
}  // namespace tz::vesk::game::testing
