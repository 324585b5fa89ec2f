#include <gtest/gtest.h>

#include "app/window/FrameLimiter.h"

namespace app::testing {
namespace {

using namespace std::chrono_literals;
using Clock = FrameLimiter::Clock;

TEST(FrameLimiter, WaitsOutTheRestOfEachPeriod) {
    FrameLimiter limiter(50);  // 20 ms
    const Clock::time_point t0{};
    EXPECT_EQ(limiter.NextWait(t0 + 5ms), 20ms);
    // Frame 2 ended 12 ms after its start at 25 ms: 8 ms to the deadline at 45 ms.
    EXPECT_EQ(limiter.NextWait(t0 + 37ms), 8ms);
}

TEST(FrameLimiter, ALateFrameShiftsTheScheduleInsteadOfBursting) {
    FrameLimiter limiter(50);
    const Clock::time_point t0{};
    EXPECT_EQ(limiter.NextWait(t0), 20ms);
    // A 100 ms stall: the next frame starts at once, and the one after a full period later,
    // rather than four frames being rushed to catch up.
    EXPECT_EQ(limiter.NextWait(t0 + 120ms), 0ms);
    EXPECT_EQ(limiter.NextWait(t0 + 125ms), 15ms);
    // Slightly late (less than a period past the 160 ms deadline) is made up without moving
    // the schedule: the next deadline stays at 180 ms.
    EXPECT_EQ(limiter.NextWait(t0 + 165ms), 0ms);
    EXPECT_EQ(limiter.NextWait(t0 + 170ms), 10ms);
}

TEST(FrameLimiter, NoTargetNeverWaitsAndResetRestartsTheSchedule) {
    FrameLimiter unpaced(0);
    EXPECT_EQ(unpaced.NextWait(Clock::time_point{}), Clock::duration::zero());
    FrameLimiter limiter(100);
    const Clock::time_point t0{};
    EXPECT_EQ(limiter.NextWait(t0), 10ms);
    limiter.Reset();
    EXPECT_EQ(limiter.NextWait(t0 + 1000ms), 10ms);
}

}  // namespace
}  // namespace app::testing
