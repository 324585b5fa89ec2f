// Tweens, delays, loops and sequences stepped at a fixed frame length end on the first frame whose
// time has reached them in exact arithmetic: neither a frame late because the float frame
// lengths add up a hair short, nor a frame early.
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/tween/TweenSystem.h"

namespace engine {
namespace {

/// A decimal time as a fraction, so the expected frame is computed without rounding.
struct Ratio {
    std::int64_t numerator;
    std::int64_t denominator;
    float AsFloat() const {
        return static_cast<float>(static_cast<double>(numerator) /
                                  static_cast<double>(denominator));
    }
};

struct StepCase {
    Ratio duration;
    Ratio frame;
    /// The first n with n * frame >= duration * cycles, exactly.
    int FirstFrameReaching(int cycles = 1) const {
        const std::int64_t need = duration.numerator * frame.denominator * cycles;
        const std::int64_t per = duration.denominator * frame.numerator;
        return static_cast<int>((need + per - 1) / per);
    }
};

std::ostream& operator<<(std::ostream& out, const StepCase& c) {
    return out << c.duration.numerator << "/" << c.duration.denominator << " s at "
               << c.frame.numerator << "/" << c.frame.denominator << " s";
}

std::vector<StepCase> Cases() {
    const std::vector<Ratio> durations{{35, 100}, {12, 10}, {17, 10}, {5, 10}, {3, 1}};
    const std::vector<Ratio> frames{{1, 60}, {1, 30}, {2, 100}, {1, 4}};
    std::vector<StepCase> cases;
    for (const Ratio& d : durations)
        for (const Ratio& f : frames) cases.push_back({d, f});
    return cases;
}

class FixedStepTiming : public ::testing::TestWithParam<StepCase> {
protected:
    /// Steps until `done` or a frame past the expected one; returns the frame it happened on.
    template <class Done>
    int FramesUntil(Done done, int expected) {
        const float dt = GetParam().frame.AsFloat();
        for (int frame = 1; frame <= expected + 1; ++frame) {
            tweens.Advance(dt, dt);
            if (done()) return frame;
        }
        return -1;
    }

    float Duration() const { return GetParam().duration.AsFloat(); }

    TweenSystem tweens;
    float value = 0.0f;
    int fired = 0;
};

TEST_P(FixedStepTiming, ADelayedCallRunsOnTheFrameItsTimeIsReached) {
    tweens.DelayedCall(Duration(), [this] { ++fired; });
    const int expected = GetParam().FirstFrameReaching();
    EXPECT_EQ(FramesUntil([this] { return fired > 0; }, expected), expected);
}

TEST_P(FixedStepTiming, ARealTimeDelayedCallRunsOnTheSameFrame) {
    tweens.DelayedCall(
        Duration(), [this] { ++fired; }, true);
    const int expected = GetParam().FirstFrameReaching();
    EXPECT_EQ(FramesUntil([this] { return fired > 0; }, expected), expected);
}

// A linear tween without callbacks steps from the columns until its last frame.
TEST_P(FixedStepTiming, APlainTweenReachesItsEndValueOnTheFrameItsTimeIsReached) {
    tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, Duration())
        .SetEase(Ease::Linear)
        .OnComplete([this] { ++fired; });
    const int expected = GetParam().FirstFrameReaching();
    EXPECT_EQ(FramesUntil([this] { return fired > 0; }, expected), expected);
    EXPECT_EQ(value, 1.0f);
}

TEST_P(FixedStepTiming, ADelayEndsOnTheFrameItsTimeIsReached) {
    tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 10.0f)
        .SetDelay(Duration())
        .OnStart([this] { ++fired; });
    const int expected = GetParam().FirstFrameReaching();
    EXPECT_EQ(FramesUntil([this] { return fired > 0; }, expected), expected);
}

// The time past a cycle's end carries into the next, so cycle k ends where k durations do.
TEST_P(FixedStepTiming, EachLoopEndsOnTheFrameItsTimeIsReached) {
    std::vector<int> ends;
    int frame = 0;
    tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, Duration())
        .SetEase(Ease::Linear)
        .SetLoops(3)
        .OnStepComplete([&] { ends.push_back(frame); });
    const float dt = GetParam().frame.AsFloat();
    const int last = GetParam().FirstFrameReaching(3);
    for (frame = 1; frame <= last + 1; ++frame) tweens.Advance(dt, dt);
    const std::vector<int> expected{GetParam().FirstFrameReaching(1),
                                    GetParam().FirstFrameReaching(2), last};
    EXPECT_EQ(ends, expected);
}

TEST_P(FixedStepTiming, ASequenceAndItsCallbackAtTheEndOfAnIntervalRunOnThatFrame) {
    int called = 0;
    tweens.CreateSequence()
        .AppendInterval(Duration())
        .AppendCallback([&] { ++called; })
        .OnComplete([this] { ++fired; });
    const int expected = GetParam().FirstFrameReaching();
    EXPECT_EQ(FramesUntil([this] { return fired > 0; }, expected), expected);
    EXPECT_EQ(called, 1);
}

TEST_P(FixedStepTiming, ATweenInsideASequenceEndsOnTheFrameItsTimeIsReached) {
    const Tween inner =
        tweens.To([this] { return value; }, [this](float v) { value = v; }, 1.0f, Duration())
            .SetEase(Ease::Linear)
            .OnComplete([this] { ++fired; });
    tweens.CreateSequence().Append(inner).AppendInterval(1.0f);
    const int expected = GetParam().FirstFrameReaching();
    EXPECT_EQ(FramesUntil([this] { return fired > 0; }, expected), expected);
    EXPECT_EQ(value, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, FixedStepTiming, ::testing::ValuesIn(Cases()));

}  // namespace
}  // namespace engine
