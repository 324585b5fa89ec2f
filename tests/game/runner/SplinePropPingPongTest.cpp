// Wobble — tests of the ping-pong mover: legs, direction, the start delay, restarts.
#include "game/runner/SplinePropPingPong.h"

#include <algorithm>
#include <cmath>

#include "engine/spline/SplinePositioner.h"
#include "engine/tween/Ease.h"
#include "tests/game/runner/RunnerScene.h"

namespace tz::vesk::game::testing {
namespace {

// Drives a mover that sweeps a prop's sideways offset between two ends, and checks its position as
// frames pass. Make puts a positioner and the mover on one prop; the mover starts in the first
// frame, so a test sets its fields between Make and that frame. Each leg is a tween that writes
// the x offset, and the next leg towards the other end follows it. Setting the targets, direction
// or duration cuts the current leg short and begins another at once.
class SplinePropPingPongTest : public RunnerScene {
protected:
    void Make(float startOffset = 0.0f) {
        engine::SceneObject& prop = engine.CreateObject("Prop");
        positioner = prop.AddComponent<engine::SplinePositioner>();
        positioner->SetSpline(spline);
        positioner->SetFraction(0.5f);
        positioner->SetMotionOffset({startOffset, 0.5f});
        mover = prop.AddComponent<SplinePropPingPong>();
    }

    float X() const { return positioner->MotionOffset().x; }

    engine::SplinePositioner* positioner = nullptr;
    SplinePropPingPong* mover = nullptr;
};

TEST_F(SplinePropPingPongTest, WithTheDefaultsItEasesToTheRightEndThenToTheLeftAndBack) {
    Make();
    Frame();  // start: the first leg is made and takes its first step
    EXPECT_EQ(mover->CurrentTargetX(), 2.0f);
    // The first leg started in this frame's animation phase: it has run one frame.
    for (int frame = 2; frame <= 120; ++frame) {
        Frame();
        const float t = static_cast<float>(frame) * kFrame / 2.0f;
        const float expected = 2.0f * engine::EvaluateEase(engine::Ease::InOutSine, t);
        ASSERT_NEAR(X(), expected, 1e-3f) << "frame " << frame;
        ASSERT_EQ(positioner->MotionOffset().y, 0.5f);
    }
    Frames(2);
    EXPECT_EQ(mover->CurrentTargetX(), -2.0f);
    // Tracks the minimum, as the mover turns round at the end and a single reading could fall
    // after the turn.
    float lowest = X();
    for (int frame = 0; frame < 120; ++frame) {
        Frame();
        lowest = std::min(lowest, X());
    }
    EXPECT_NEAR(lowest, -2.0f, 1e-3f);
    Frames(10);
    EXPECT_EQ(mover->CurrentTargetX(), 2.0f) << "and on for ever";
    EXPECT_TRUE(mover->IsMoving());
}

TEST_F(SplinePropPingPongTest, StartingLeftGoesToTheLeftEndFirst) {
    Make(0.5f);
    SetField(*mover, "_startMovingRight", false);
    Frames(121);
    EXPECT_NEAR(X(), -2.0f, 1e-3f);
}

TEST_F(SplinePropPingPongTest, AStartDelayHoldsThePropStill) {
    Make(0.25f);
    SetField(*mover, "_startDelay", 1.5f);
    // The 1.5 s delay runs out between frame 89 and frame 93; the gap spares the test from
    // depending on the exact frame.
    Frames(89);
    EXPECT_EQ(X(), 0.25f);
    EXPECT_FALSE(mover->IsMoving());
    Frames(4);
    EXPECT_TRUE(mover->IsMoving());
    Frames(5);
    EXPECT_GT(X(), 0.25f);
}

TEST_F(SplinePropPingPongTest, SettersRestartWithALegTowardsTheStartEnd) {
    Make();
    Frames(60);
    const float midway = X();
    // The new leg starts from wherever the prop is and takes the full duration again, hence the
    // 121 frames below.
    mover->SetTargets(-1.0f, 4.0f);
    EXPECT_EQ(mover->CurrentTargetX(), 4.0f);
    Frames(121);
    EXPECT_NEAR(X(), 4.0f, 1e-3f) << "from " << midway;

    mover->SetMoveDirection(false);
    EXPECT_EQ(mover->CurrentTargetX(), -1.0f);
    mover->SetMoveDuration(0.5f);
    float lowest = X();
    // About thirty of these frames cover the half second and the rest are already on the way back.
    for (int frame = 0; frame < 35; ++frame) {
        Frame();
        lowest = std::min(lowest, X());
    }
    EXPECT_NEAR(lowest, -1.0f, 1e-3f) << "half a second to the left end, then back right";
    EXPECT_GT(X(), -1.0f);
}

TEST_F(SplinePropPingPongTest, SetStartDelayReschedulesAPendingStart) {
    Make();
    SetField(*mover, "_startDelay", 0.5f);
    Frame();
    mover->SetStartDelay(2.0f);  // replaces the pending start at 0.5 s
    // By the end of these frames the old 0.5 s start would have moved the prop; the 70 after them
    // go past the new 2 s.
    Frames(60);
    EXPECT_EQ(X(), 0.0f);
    Frames(70);
    EXPECT_GT(X(), 0.0f);
}

TEST_F(SplinePropPingPongTest, DestroyingItKillsTheRunningLeg) {
    Make();
    Frames(30);
    // Only the component goes; the prop and its positioner live on, so X can still be read.
    engine.Destroy(*mover);
    Frame();
    const float left = X();
    Frames(60);
    EXPECT_EQ(X(), left);
    EXPECT_EQ(engine::TweenSystem::Of(engine).ActiveCount(), 0);
}

}  // namespace
}  // namespace tz::vesk::game::testing
