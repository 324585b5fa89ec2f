// Wobble — tests of the runner: start, steering, smoothing, pauses, the stop and the distances.
#include "game/runner/SimpleSplinePlayer.h"

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/tween/Ease.h"
#include "game/jelly/JellyTypes.h"
#include "game/jelly/Joint.h"
#include "tests/game/runner/RunnerScene.h"

namespace tz::vesk::game::testing {
namespace {

// Pushes finger and mouse events into a queued back end, ticks the engine and reads how the runner
// drives its spline follower. The runner subscribes in its first frame, a press outside the UI
// then starts the run, drags move a sideways target that the offset approaches smoothly, and an
// end-of-run event eases the speed to zero. StartRun performs the first two steps, and tests that
// loop over cases build a new runner with ReplaceRunner. Finger state, the static bus and the
// captured log carry over between such cases, so the loops lift the finger and clear what they
// count.
class SimpleSplinePlayerTest : public RunnerScene {
protected:
    SimpleSplinePlayerTest() {
        // No frame runs here, so a test can still change fields or follower settings that the
        // runner reads when it starts.
        runner = MakeOnFollower<SimpleSplinePlayer>("Player", &follower);
        SetField(*runner, "_spline", engine::Ref<engine::Spline>(spline));
    }

    /// Runs the start frame, then presses finger 0 in the next one.
    void StartRun() {
        // The runner adds its finger handlers in its first frame, so the press is queued only
        // after that frame has run.
        Frame();
        queue->PushFingerDown(0, {540, 600});
        Frame();
    }

    /// Swaps the runner for a fresh one on a fresh follower (for tables of cases).
    void ReplaceRunner() {
        engine.Destroy(runner->Owner());
        // Lets the destruction finish, with the old runner's handlers removed, before the bus is
        // emptied and the new runner is built.
        Frame();
        GameEvents::Reset();
        runner = MakeOnFollower<SimpleSplinePlayer>("Player", &follower);
        SetField(*runner, "_spline", engine::Ref<engine::Spline>(spline));
    }

    engine::InputSystem& Input() { return *engine::InputSystem::Of(engine); }
    glm::vec3 Position() const { return runner->Owner().GetTransform().Position(); }

    SimpleSplinePlayer* runner = nullptr;
    engine::SplineFollower* follower = nullptr;
};

TEST_F(SimpleSplinePlayerTest, StartBindsTheFollowerAndWaitsForAPress) {
    // These four settings differ from what the runner needs, so the checks below show that its
    // start overrides them and not that the defaults happened to fit.
    follower->SetFollow(true);
    follower->SetFollowSpeed(1.0f);
    follower->SetFollowMode(engine::FollowMode::Time);
    follower->SetMotionOffset({0.0f, 0.75f});
    Frames(3);
    EXPECT_FALSE(runner->IsGameStarted());
    EXPECT_FALSE(follower->Follow());
    EXPECT_EQ(follower->FollowSpeed(), 6.5f);
    EXPECT_EQ(follower->GetFollowMode(), engine::FollowMode::Uniform);
    EXPECT_EQ(follower->Fraction(), 0.0f);
    // Exactly one handler each: a second subscription would handle the same press or event twice.
    EXPECT_EQ(Input().FingerDownHandlerCount(), 1u);
    EXPECT_EQ(Input().FingerUpHandlerCount(), 1u);
    EXPECT_EQ(GameEvents::OnGameOver.HandlerCount(), 1u);
    EXPECT_EQ(GameEvents::OnLevelSuccess.HandlerCount(), 1u);
    EXPECT_EQ(GameEvents::OnSettingsPanelToggled.HandlerCount(), 1u);
}

TEST_F(SimpleSplinePlayerTest, TheFirstPressStartsTheRunAndPublishesTheStartOnce) {
    StartRun();
    EXPECT_TRUE(runner->IsGameStarted());
    EXPECT_TRUE(follower->Follow());
    EXPECT_EQ(Logged(kGameStartLine), 1u);

    queue->PushFingerUp(0, {540, 600});
    Frame();
    // A different finger and the mouse press in one frame. Neither may publish the start again,
    // since the run is already going.
    queue->PushFingerDown(1, {300, 700});
    queue->PushMouseDown({300, 700});
    Frame();
    EXPECT_EQ(Logged(kGameStartLine), 1u);
}

TEST_F(SimpleSplinePlayerTest, APressOverTheUiDoesNotStartButTheNextOneOutsideDoes) {
    // Points with y above 1500 count as UI, so the press at 1800 is refused and the one at 600 is
    // accepted.
    Input().SetPointOverUiTest([](glm::vec2 point) { return point.y > 1500.0f; });
    Frame();
    queue->PushFingerDown(0, {540, 1800});
    Frame();
    EXPECT_FALSE(runner->IsGameStarted());
    // The finger has to be lifted so that the next down is a new press. The refused press must not
    // start the run on release either.
    queue->PushFingerUp(0, {540, 1800});
    Frame();
    EXPECT_EQ(Logged(kGameStartLine), 0u);

    queue->PushFingerDown(0, {540, 600});
    Frame();
    EXPECT_TRUE(runner->IsGameStarted());
    EXPECT_EQ(Logged(kGameStartLine), 1u);
}

TEST_F(SimpleSplinePlayerTest, AGameStartPublishedByOthersDoesNotMoveTheRunner) {
    Frame();
    // The runner publishes this event but does not act on it; its own press handling is what
    // starts the run.
    GameEvents::InvokeGameStart();
    Frames(5);
    EXPECT_FALSE(runner->IsGameStarted());
    EXPECT_FALSE(follower->Follow());
    EXPECT_EQ(follower->Fraction(), 0.0f);
}

TEST_F(SimpleSplinePlayerTest, OneFrameFingerDragsMoveTheTargetTenPixelsPerUnitWithinTheClamp) {
    struct Case {
        float dragPixels;
        float maxOffset;
        float expected;
    };
    // 100 pixels ask for 10 units and end on the limit, 3 or 5, while 10 and −5 pixels stay inside
    // it and show the scale and the sign.
    const std::vector<Case> cases = {
        {100.0f, 3.0f, 3.0f}, {-100.0f, 3.0f, -3.0f}, {10.0f, 3.0f, 1.0f},
        {-5.0f, 3.0f, -0.5f}, {100.0f, 5.0f, 5.0f},   {0.0f, 3.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dragPixels);
        ReplaceRunner();
        // Written before the start frame, so it does not matter whether the runner reads the limit
        // at its start or on each drag.
        SetField(*runner, "_maxLateralOffset", c.maxOffset);
        StartRun();
        queue->PushFingerMove(0, {540 + c.dragPixels, 600});
        Frame();
        EXPECT_FLOAT_EQ(runner->TargetLateralOffset(), c.expected);
        // Lifts the finger, so the next case begins with a new press and not with one that is
        // already held.
        queue->PushFingerUp(0, {540 + c.dragPixels, 600});
        Frame();
    }
}

TEST_F(SimpleSplinePlayerTest, TheOffsetApproachesItsTargetWithoutPassingIt) {
    StartRun();
    queue->PushFingerMove(0, {640, 600});
    Frame();
    ASSERT_EQ(runner->TargetLateralOffset(), 3.0f);
    // The move frame made the first step; record every later one.
    std::vector<float> offsets{runner->_currentLateralOffset};
    for (int frame = 0; frame < 180; ++frame) {
        Frame();
        const float offset = runner->_currentLateralOffset;
        ASSERT_LE(offset, 3.0f) << "frame " << frame;
        // Together with the upper limit above, this rules out both overshoot and swinging back.
        ASSERT_GE(offset, offsets.back()) << "frame " << frame;
        ASSERT_EQ(follower->MotionOffset(), glm::vec2(offset, 0.0f));
        offsets.push_back(offset);
    }
    // Critically damped with 0.1 s: about 60 % there after 0.1 s, 95 % after 0.3 s, and settled
    // (to the last bits of a float) well within three seconds.
    EXPECT_GT(offsets[5], 0.4f * 3.0f);
    // Index 0 holds the step of the move frame, so index 5 is the sixth step, 0.1 s in, and index
    // 17 is the eighteenth, 0.3 s in.
    EXPECT_LT(offsets[5], 0.8f * 3.0f);
    EXPECT_GT(offsets[17], 0.95f * 3.0f);
    EXPECT_NEAR(offsets.back(), 3.0f, 1e-6f);
}

TEST_F(SimpleSplinePlayerTest, TheMouseStartsTheRunAndSteersByItsAxes) {
    Frame();
    queue->PushMouseDown({540, 600});
    Frame();
    EXPECT_TRUE(runner->IsGameStarted());
    EXPECT_EQ(Logged(kGameStartLine), 1u);
    // 5 pixels × axis sensitivity 0.1 × 2 = one unit.
    queue->PushMouseMove({545, 600});
    Frame();
    EXPECT_FLOAT_EQ(runner->TargetLateralOffset(), 1.0f);
    queue->PushMouseUp({545, 600});
    Frame();
    // If this move steered, its 55 pixels would ask for 55 × 0.1 × 2 = 11 units more and push the
    // target to its limit of 3.
    queue->PushMouseMove({600, 600});
    Frame();
    EXPECT_FLOAT_EQ(runner->TargetLateralOffset(), 1.0f) << "hovering does not steer";
}

TEST_F(SimpleSplinePlayerTest, TheRunnerAdvancesAtItsForwardSpeedAlongTheArcThroughTheCurves) {
    StartRun();
    glm::vec3 last = Position();
    float travelled = 0.0f;
    // The spline reaches z = 300, so a run of 195 units ends well before it and the end cannot
    // slow the runner.
    const int frames = 30 * 60;  // 195 units, through both bends
    for (int frame = 0; frame < frames; ++frame) {
        Frame();
        const float step = glm::length(Position() - last);
        // This is the straight line between two frames, slightly shorter than the arc in a bend;
        // the 1 % tolerance allows for that.
        ASSERT_NEAR(step, 6.5f * kFrame, 0.01f * 6.5f * kFrame) << "frame " << frame;
        travelled += step;
        last = Position();
    }
    EXPECT_NEAR(travelled, 6.5f * 30.0f, 0.01f * 6.5f * 30.0f);
    // The extra step of 6.5 / 60 was made in the press frame of StartRun, before the first
    // position was recorded.
    EXPECT_NEAR(follower->Distance(), 6.5f * 30.0f + 6.5f * kFrame, 0.05f);
}

TEST_F(SimpleSplinePlayerTest, OpeningTheSettingsPausesAndClosingRestoresTheExactSpeed) {
    StartRun();
    // Differs from the default of 6.5, so closing the panel has to bring back the speed in use and
    // not the default.
    runner->SetForwardSpeed(4.25f);
    Frames(10);
    GameEvents::InvokeSettingsPanelToggled(true);
    EXPECT_EQ(follower->FollowSpeed(), 0.0f);
    // A pause sets the speed to zero and leaves following on, unlike the end of a run, which
    // switches it off.
    EXPECT_TRUE(follower->Follow());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Settings opened - Player movement paused"));

    const glm::vec3 paused = Position();
    // The finger is still down from StartRun, so without the pause this drag would move the target
    // to 3.
    queue->PushFingerMove(0, {640, 600});
    Frames(10);
    EXPECT_EQ(Position(), paused);
    EXPECT_EQ(runner->TargetLateralOffset(), 0.0f) << "drags are ignored while the panel is open";

    GameEvents::InvokeSettingsPanelToggled(false);
    EXPECT_EQ(follower->FollowSpeed(), 4.25f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Settings closed - Player movement resumed"));
}

TEST_F(SimpleSplinePlayerTest, ClosingTheSettingsWithoutOpeningThemStopsTheFollower) {
    StartRun();
    // The speed to return to belongs to an earlier open. A close on its own sets the follower to 0
    // instead of leaving it at 6.5, so a publisher has to send the pair in order.
    GameEvents::InvokeSettingsPanelToggled(false);
    EXPECT_EQ(follower->FollowSpeed(), 0.0f);
}

TEST_F(SimpleSplinePlayerTest, APressWhileTheSettingsAreOpenDoesNotStartTheRun) {
    Frame();
    GameEvents::InvokeSettingsPanelToggled(true);
    // No UI test is set here and the point is the usual one, so it is the open panel that refuses
    // the press.
    queue->PushFingerDown(0, {540, 600});
    Frame();
    EXPECT_FALSE(runner->IsGameStarted());
}

TEST_F(SimpleSplinePlayerTest, TheEndOfARunEasesTheSpeedToZeroAndThenStopsFollowing) {
    for (const bool success : {false, true}) {
        SCOPED_TRACE(success ? "level success" : "game over");
        ReplaceRunner();
        StartRun();
        Frames(9);
        // Lifting the finger now lets the press made after the end count as a new one.
        queue->PushFingerUp(0, {540, 600});
        Frame();
        ASSERT_EQ(follower->FollowSpeed(), 6.5f);

        if (success) {
            GameEvents::InvokeLevelSuccess();
        } else {
            GameEvents::InvokeGameOver();
        }
        EXPECT_TRUE(runner->IsDead());
        // 90 frames of 1/60 s cover the 1.5 s of the stop. At frame 45 the ease gives 0.75, so the
        // expected speed is 6.5 × 0.25 = 1.625.
        for (int frame = 1; frame <= 90; ++frame) {
            Frame();
            const float t = static_cast<float>(frame) * kFrame / 1.5f;
            const float expected = 6.5f * (1.0f - engine::EvaluateEase(engine::Ease::OutQuad, t));
            ASSERT_NEAR(follower->FollowSpeed(), expected, 1e-3f) << "frame " << frame;
            // Following is checked up to frame 88 only, because rounding in the summed frame times
            // can shift the switch-off by a frame.
            if (frame < 89) {
                ASSERT_TRUE(follower->Follow()) << "frame " << frame;
            }
        }
        // One frame beyond the 90, for the same rounding; from here on speed and following must
        // both be off.
        Frame();
        EXPECT_EQ(follower->FollowSpeed(), 0.0f);
        EXPECT_FALSE(follower->Follow());

        // Dead: no more steering, no restart by a press.
        queue->PushFingerDown(0, {540, 600});
        Frame();
        // In a live run this drag of 100 pixels would set the target to 3.
        queue->PushFingerMove(0, {640, 600});
        Frame();
        EXPECT_EQ(runner->TargetLateralOffset(), 0.0f);
        EXPECT_FALSE(follower->Follow());
        EXPECT_EQ(Logged(kGameStartLine), 1u);
        queue->PushFingerUp(0, {640, 600});
        Frame();
        // The start line is counted per case, so the next case needs an empty log to find exactly
        // one.
        log.Clear();
    }
}

TEST_F(SimpleSplinePlayerTest, SettingTheSpeedAfterDeathLeavesTheStopInCharge) {
    StartRun();
    GameEvents::InvokeGameOver();
    // A third of the stop has passed, so the speed is about 6.5 × (2/3)² ≈ 2.89.
    Frames(30);
    const float during = follower->FollowSpeed();
    // After the end the setter only stores the value. Passing it on to the follower would make a
    // stopping runner jump back to full speed.
    runner->SetForwardSpeed(6.5f);
    EXPECT_EQ(runner->GetForwardSpeed(), 6.5f);
    EXPECT_EQ(follower->FollowSpeed(), during);
    // Zero is stored the same way and must not cut the easing short, which the next frame shows
    // with a speed that is lower but above zero.
    runner->SetForwardSpeed(0.0f);
    EXPECT_EQ(runner->GetForwardSpeed(), 0.0f);
    Frame();
    EXPECT_GT(follower->FollowSpeed(), 0.0f);
    EXPECT_LT(follower->FollowSpeed(), during);

    // 31 frames have passed and 70 follow, 101 in all. A stop begun anew here would need 90 frames
    // and could not be finished by then.
    GameEvents::InvokeGameOver();  // a second end changes nothing
    Frames(70);
    EXPECT_EQ(follower->FollowSpeed(), 0.0f);
    EXPECT_FALSE(follower->Follow());
}

TEST_F(SimpleSplinePlayerTest, AHoldWhileRunningSetsTheFollowerSpeedAtOnce) {
    StartRun();
    // While the run is live the setter reaches the follower directly, so the speed is checked
    // without a frame in between.
    runner->SetForwardSpeed(0.0f);
    EXPECT_EQ(follower->FollowSpeed(), 0.0f);
    const glm::vec3 held = Position();
    Frames(5);
    EXPECT_EQ(Position(), held);
    runner->SetForwardSpeed(6.5f);
    EXPECT_EQ(follower->FollowSpeed(), 6.5f);
}

TEST_F(SimpleSplinePlayerTest, TheStopDoesNothingOnceTheRunnerIsDestroyed) {
    StartRun();
    GameEvents::InvokeGameOver();
    Frames(10);
    // Destroys the component and keeps its object and follower, so the follower remains to show
    // whether the stop is still writing to it.
    engine.Destroy(*runner);
    Frame();
    // Read after the frame in which the destruction took effect, so a later change could only come
    // from a stop that was still running.
    const float frozen = follower->FollowSpeed();
    Frames(120);
    EXPECT_EQ(follower->FollowSpeed(), frozen);
    // The stop never reached its end, so following was not switched off and the follower keeps
    // moving at the speed it had.
    EXPECT_TRUE(follower->Follow());
    EXPECT_EQ(Input().FingerDownHandlerCount(), 0u);
    EXPECT_EQ(GameEvents::OnGameOver.HandlerCount(), 0u);
}

TEST_F(SimpleSplinePlayerTest, RestartGameReturnsToIdleAndAPressStartsAgain) {
    StartRun();
    queue->PushFingerMove(0, {640, 600});
    Frames(5);
    GameEvents::InvokeGameOver();
    // More than the 90 frames of the stop, so the restart begins from a runner at rest with
    // following off.
    Frames(100);
    queue->PushFingerUp(0, {640, 600});
    Frame();

    // No frame runs before the checks, so flags, speed and offsets are all reset within the call.
    runner->RestartGame();
    EXPECT_FALSE(runner->IsGameStarted());
    EXPECT_FALSE(runner->IsDead());
    EXPECT_EQ(follower->FollowSpeed(), 6.5f);
    EXPECT_FALSE(follower->Follow());
    EXPECT_EQ(runner->_currentLateralOffset, 0.0f);
    EXPECT_EQ(runner->TargetLateralOffset(), 0.0f);

    queue->PushFingerDown(0, {540, 600});
    Frame();
    EXPECT_TRUE(runner->IsGameStarted());
    // The log has not been cleared since the first run, so the two lines are one for each start.
    EXPECT_EQ(Logged(kGameStartLine), 2u);

    // Ends the run at once, without the 1.5 s easing that follows a game over.
    runner->StopGame();
    EXPECT_FALSE(runner->IsGameStarted());
    EXPECT_FALSE(follower->Follow());
}

// Builds its own engine instead of using the fixture, because it needs a straight spline on world
// z, where forward distance equals the distance run and the lateral distance is exactly zero.
TEST(SimpleSplinePlayerDistances, WindowsOfHalfASecondOnWorldAxes) {
    // One unit along world z per frame at 60 frames per second.
    RegisterRunnerTypes();
    GameEvents::Reset();
    engine::ScopedLogCapture log;
    engine::Engine engine;
    auto& input = engine.AddSystem(std::make_unique<engine::InputSystem>());
    auto backend = std::make_unique<engine::QueuedInputBackend>();
    engine::QueuedInputBackend* queue = backend.get();
    input.SetBackend(std::move(backend));
    auto* spline = engine.CreateObject("Straight").AddComponent<engine::Spline>();
    spline->SetPoints({{0, 0, 0}, {0, 0, 2000}});
    spline->SetSplineType(engine::SplineType::Linear);
    engine::SceneObject& player = engine.CreateObject("Player");
    player.AddComponent<engine::SplineFollower>();
    auto* runner = player.AddComponent<SimpleSplinePlayer>();
    SetField(*runner, "_spline", engine::Ref<engine::Spline>(spline));
    // 60 units per second at 60 frames per second make one unit per frame, so the distances below
    // can be read as frame counts.
    SetField(*runner, "_forwardSpeed", 60.0f);

    engine.Tick(kFrame);
    queue->PushFingerDown(0, {540, 600});
    engine.Tick(kFrame);  // first running frame: the position is only recorded
    EXPECT_EQ(runner->GetForwardDistanceTraveled(), 0.0f);

    std::vector<float> forward;
    // A window of half a second is 30 frames, so 95 frames contain at least three resets, with a
    // few frames to spare.
    for (int frame = 0; frame < 95; ++frame) {
        engine.Tick(kFrame);
        forward.push_back(runner->GetForwardDistanceTraveled());
        ASSERT_EQ(runner->GetLateralDistanceTraveled(), 0.0f);
        ASSERT_NEAR(runner->GetTotalDistanceTraveled(), forward.back(), 1e-3f);
    }
    std::vector<int> resets;
    float peak = 0.0f;
    for (std::size_t i = 0; i < forward.size(); ++i) {
        peak = std::max(peak, forward[i]);
        if (forward[i] == 0.0f) resets.push_back(static_cast<int>(i));
    }
    // The frame that closes a window already reads 0, so the highest reading is 29, give or take
    // one frame of rounding.
    EXPECT_NEAR(peak, 29.0f, 1.01f);
    ASSERT_GE(resets.size(), 3u);
    EXPECT_NEAR(resets[1] - resets[0], 30, 1);
    EXPECT_NEAR(resets[2] - resets[1], 30, 1);
    // The frame after a reset already counts its own step: one unit.
    EXPECT_NEAR(forward[static_cast<std::size_t>(resets[0]) + 1], 1.0f, 1e-3f);

    runner->SetDistanceMultiplier(2.0f);
    engine.Tick(kFrame);
    const float doubled = runner->GetForwardDistanceTraveled();
    // The same distance is read again with the multiplier back at 1, with no tick between, so the
    // factor must be applied on reading and not while the distance adds up.
    runner->SetDistanceMultiplier(1.0f);
    EXPECT_NEAR(doubled, 2.0f * runner->GetForwardDistanceTraveled(), 1e-4f);

    // Reset right after a window closed, so that the next two frames stay inside one window.
    do {
        engine.Tick(kFrame);
    } while (runner->GetForwardDistanceTraveled() != 0.0f);
    // Puts one unit into the new window, so the reset has something to clear.
    engine.Tick(kFrame);
    runner->ResetDistanceStats();
    EXPECT_EQ(runner->GetForwardDistanceTraveled(), 0.0f);
    engine.Tick(kFrame);
    EXPECT_EQ(runner->GetForwardDistanceTraveled(), 0.0f)
        << "the first frame after a reset records";
    // The frame before only recorded a position to measure from, so the first unit is counted
    // here.
    engine.Tick(kFrame);
    EXPECT_NEAR(runner->GetForwardDistanceTraveled(), 1.0f, 1e-3f);
    engine.DestroyAllNow();
    GameEvents::Reset();
}

TEST_F(SimpleSplinePlayerTest, WithoutAFollowerOneIsAddedAndWithoutASplineItKeepsItsData) {
    engine::SceneObject& bare = engine.CreateObject("Bare");
    // This object has neither a follower nor a spline. The fixture's own runner is in the scene as
    // well and receives the same input, so the checks read only this one.
    auto* alone = bare.AddComponent<SimpleSplinePlayer>();
    Frame();
    ASSERT_NE(alone->Follower(), nullptr);
    EXPECT_EQ(bare.GetComponent<engine::SplineFollower>(), alone->Follower());
    EXPECT_TRUE(alone->Follower()->Follow()) << "no spline: the follower keeps its own state";
    // Press and drag are queued for the same frame, so the run must start before the move is
    // handled for the target to reach 3.
    queue->PushFingerDown(0, {540, 600});
    queue->PushFingerMove(0, {640, 600});
    Frames(3);
    EXPECT_TRUE(alone->IsGameStarted());
    EXPECT_EQ(alone->TargetLateralOffset(), 3.0f);
}

TEST_F(SimpleSplinePlayerTest, TheSwayBodyTakesDragsWhilePressedAndForgetsThemOnRelease) {
    // The fixture does not register these types, so it is done before the component is added and
    // its reference is written by name.
    RegisterJellyTypes();
    auto* joint = runner->Owner().AddComponent<Joint>();
    SetField(*runner, "_joint", engine::Ref<Joint>(joint));
    StartRun();
    EXPECT_TRUE(joint->IsPressed());
    // The sway body receives the raw pixel difference, 537 − 540 = −3 and 610 − 600 = 10, not the
    // ten-to-one scale used for steering.
    queue->PushFingerMove(0, {537, 610});
    Frame();
    EXPECT_EQ(joint->Direction(), glm::vec2(-3.0f, 10.0f));

    queue->PushFingerUp(0, {537, 610});
    Frame();
    EXPECT_FALSE(joint->IsPressed());
    EXPECT_EQ(joint->Direction(), glm::vec2(0.0f));

    // The run is already going, so this press starts nothing, but it still has to reach the sway
    // body.
    queue->PushFingerDown(0, {537, 610});
    Frame();
    EXPECT_TRUE(joint->IsPressed()) << "every press re-arms it, not only the first";
}

}  // namespace
}  // namespace tz::vesk::game::testing
