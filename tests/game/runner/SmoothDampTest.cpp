// Wobble — tests of the critically damped smoothing step.
#include "game/runner/SmoothDamp.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace tz::vesk::game::testing {
namespace {

// Steps SmoothDamp by hand and checks that it never overshoots, lands exactly on the target,
// approaches at a known rate and does nothing for a time step of zero. The function returns the
// new value and updates the velocity through its argument, so the loops feed both back into the
// next call. Approach is one row of the table the first test works through.
struct Approach {
    const char* name;
    float from;
    float to;
    float initialVelocity;
    float smoothTime;
    float deltaTime;
};

TEST(SmoothDamp, NeverPassesTheTargetAndSettlesOnIt) {
    const std::vector<Approach> cases = {
        {"runner 60 fps", 0.0f, 3.0f, 0.0f, 0.1f, 1.0f / 60.0f},
        {"leftwards", 2.0f, -3.0f, 0.0f, 0.1f, 1.0f / 60.0f},
        {"camera 30 fps", 0.0f, 0.9f, 0.0f, 0.2f, 1.0f / 30.0f},
        {"frame longer than the smoothing", 0.0f, 1.0f, 0.0f, 0.1f, 0.3f},
        {"moving fast towards it", 0.0f, 1.0f, 40.0f, 0.1f, 1.0f / 60.0f},
        {"moving away first", 0.0f, 1.0f, -20.0f, 0.1f, 1.0f / 60.0f},
        {"zero smoothing time", 0.0f, 1.0f, 0.0f, 0.0f, 1.0f / 60.0f},
        {"tiny gap", 1.0f, 1.0000001f, 0.0f, 0.1f, 1.0f / 60.0f},
    };
    for (const Approach& c : cases) {
        SCOPED_TRACE(c.name);
        float value = c.from;
        float velocity = c.initialVelocity;
        // Mirrors the leftward case so one comparison serves both ways: going from 2 to -3 the
        // sign is -1, and a value of -3.1 gives (-0.1) * -1 = 0.1, which fails the check.
        const float direction = c.to > c.from ? 1.0f : -1.0f;
        for (int step = 0; step < 1000; ++step) {
            value = SmoothDamp(value, c.to, velocity, c.smoothTime, c.deltaTime);
            ASSERT_LE((value - c.to) * direction, 0.0f) << "passed the target at step " << step;
            // Exact equality is meant here: speed left over on arrival would carry the next step
            // past the target.
            if (value == c.to) {
                ASSERT_EQ(velocity, 0.0f) << "arrived but still moving";
            }
        }
        EXPECT_NEAR(value, c.to, 1e-6f);
    }
}

TEST(SmoothDamp, AStepThatWouldPassReturnsTheTargetExactlyAndStops) {
    // Moving fast towards the target in a long frame: the spring alone would land at about 1.07.
    float velocity = 40.0f;
    EXPECT_EQ(SmoothDamp(0.0f, 1.0f, velocity, 0.1f, 0.3f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
    // Uses the velocity the previous call left behind, so it also shows that a value at rest on
    // its target stays there.
    EXPECT_EQ(SmoothDamp(1.0f, 1.0f, velocity, 0.1f, 1.0f / 60.0f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    velocity = -40.0f;
    EXPECT_EQ(SmoothDamp(0.0f, -1.0f, velocity, 0.1f, 0.3f), -1.0f);
    EXPECT_EQ(velocity, 0.0f);
}

TEST(SmoothDamp, ArrivesInAboutTheSmoothingTime) {
    for (const float smoothTime : {0.1f, 0.2f, 0.5f}) {
        SCOPED_TRACE(smoothTime);
        float value = 0.0f;
        float velocity = 0.0f;
        const float dt = 1.0f / 120.0f;
        float elapsed = 0.0f;
        // The small margin absorbs rounding in the summed time, so 0.1 s takes 12 steps of 1/120 s
        // and not a 13th.
        while (elapsed < smoothTime - 1e-6f) {
            value = SmoothDamp(value, 1.0f, velocity, smoothTime, dt);
            elapsed += dt;
        }
        // A critically damped spring with ω = 2 / T covers 1 − 3e⁻² ≈ 59 % in T and 1 − 7e⁻⁶
        // ≈ 98 % in 2.5 T.
        EXPECT_NEAR(value, 1.0f - 3.0f * std::exp(-2.0f), 0.02f);
        while (elapsed < 2.5f * smoothTime) {
            value = SmoothDamp(value, 1.0f, velocity, smoothTime, dt);
            elapsed += dt;
        }
        EXPECT_NEAR(value, 1.0f - 6.0f * std::exp(-5.0f), 0.02f);
    }
}

TEST(SmoothDamp, ANonPositiveTimeStepChangesNothing) {
    // Starts with a non-zero speed, so a step that cleared or damped it would show.
    float velocity = 1.5f;
    EXPECT_EQ(SmoothDamp(0.25f, 1.0f, velocity, 0.1f, 0.0f), 0.25f);
    EXPECT_EQ(velocity, 1.5f);
}

}  // namespace
}  // namespace tz::vesk::game::testing
