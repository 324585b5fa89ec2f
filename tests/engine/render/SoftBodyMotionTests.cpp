/*
 * Feeds SoftBodyMotion and ViewFraming a series of small time steps and checks the direction and
 * rough size of the response, not exact curves. Each test begins with a call at the starting size,
 * so later calls have something to change from. The limits leave room for tuning the springs,
 * while a wrong sign or a missing response fails.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/SoftBodyMotion.h"

namespace engine::testing {
namespace {

constexpr float DT = 1.0f / 60.0f;

TEST(SoftBodyMotion, ASidewaysDashLeansTheTopBackThenItRingsOut) {
    SoftBodyMotion motion;
    glm::vec3 position{0.0f};
    motion.Advance(position, 0.5f, {}, DT);
    float mostLean = 0.0f;
    float mostWobble = 0.0f;
    for (int i = 0; i < 20; ++i) {  // a third of a second to the right at 6 units/s
        position.x += 6.0f * DT;
        motion.Advance(position, 0.5f, {}, DT);
        // The extremes are collected at every step, because the pose swings and its last value may
        // have passed the peak.
        mostLean = std::min(mostLean, motion.Current().lean.x);
        mostWobble = std::max(mostWobble, std::abs(motion.Current().wobble));
    }
    EXPECT_LT(mostLean, -0.05f) << "the top lags behind the motion";
    EXPECT_GT(mostWobble, 0.005f) << "the start of the dash kicks a wobble";
    for (int i = 0; i < 180; ++i) motion.Advance(position, 0.5f, {}, DT);  // three still seconds
    EXPECT_NEAR(motion.Current().lean.x, 0.0f, 0.01f);
    EXPECT_NEAR(motion.Current().wobble, 0.0f, 0.005f);
}

TEST(SoftBodyMotion, GrowingStretchesShrinkingSquashesAndAPauseHoldsThePose) {
    SoftBodyMotion growing;
    SoftBodyMotion shrinking;
    float scaleUp = 0.5f;
    float scaleDown = 0.5f;
    growing.Advance({}, scaleUp, {}, DT);
    shrinking.Advance({}, scaleDown, {}, DT);
    // In 0.2 s the scales go from 0.5 to about 0.62 and 0.38, the same speed in opposite
    // directions.
    for (int i = 0; i < 12; ++i) {
        scaleUp += 0.01f;
        scaleDown -= 0.01f;
        growing.Advance({}, scaleUp, {}, DT);
        shrinking.Advance({}, scaleDown, {}, DT);
    }
    EXPECT_GT(growing.Current().squash, 0.02f);
    EXPECT_GT(growing.Current().growth, 0.0f);
    EXPECT_LT(shrinking.Current().squash, -0.02f);
    EXPECT_LT(shrinking.Current().growth, 0.0f);

    const SoftBodyMotion::Pose held = growing.Current();
    // With no time elapsed there is no speed to derive, and change over time would be 0 / 0. The
    // pose must stay exactly equal.
    for (int i = 0; i < 10; ++i) growing.Advance({}, scaleUp, {}, 0.0f);
    EXPECT_EQ(growing.Current().squash, held.squash);
    EXPECT_EQ(growing.Current().lean, held.lean);
}

TEST(SoftBodyMotion, TheSwayBodysOffsetLeansTheBodyTowardsIt) {
    SoftBodyMotion motion;
    motion.Advance({}, 0.5f, {}, DT);
    // Position and scale are constant, so the lean can come only from the offset.
    for (int i = 0; i < 60; ++i) motion.Advance({}, 0.5f, {0.2f, 0.0f}, DT);
    EXPECT_GT(motion.Current().lean.x, 0.05f);
}

TEST(ViewFraming, PullsBackSmoothlyAsTheJellyGrowsAndNotBeforeIt) {
    ViewFraming framing;
    for (int i = 0; i < 60; ++i) framing.Advance(1.0f, DT);
    EXPECT_EQ(framing.Back(), 0.0f) << "the first size is the reference";
    float last = 0.0f;
    framing.Advance(3.0f, DT);  // a sudden growth
    EXPECT_GT(framing.Back(), 0.0f);
    EXPECT_LT(framing.Back(), 1.0f) << "the view eases out, never jumps";
    // Four seconds at the new size. The distance may pause but must not shrink on the way.
    for (int i = 0; i < 240; ++i) {
        framing.Advance(3.0f, DT);
        EXPECT_GE(framing.Back(), last);
        last = framing.Back();
    }
    EXPECT_GT(framing.Back(), 5.0f);
    EXPECT_GT(framing.Up(), 0.0f);
    framing.Reset();
    EXPECT_EQ(framing.Back(), 0.0f);
}

}  // namespace
}  // namespace engine::testing
