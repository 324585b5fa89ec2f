// Routine builders under the engine's frame loop.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "framework/utility/RoutineUtility.h"

namespace tz::vesk::framework::utility::testing {
namespace {

// Drives the RoutineUtility builders by hand: a test starts a routine on a Host component, ticks
// the engine in fixed steps and checks on which frame the callback sets a flag or adds to a list.
// With 0.1 s per tick, a wait of 0.25 s ends on the third tick. The callbacks capture test locals
// by reference, so a routine must have finished or been stopped by the time those locals go.
constexpr float kFrame = 0.1f;

class Host final : public engine::Component {};

class Routines : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterType<Host>("RoutineHost");
        host = engine.CreateObject("Host").AddComponent<Host>();
    }
    /// Ticks until `done` or `limit` frames; returns the frame count at which it became true.
    int TickUntil(const bool& done, int limit = 50) {
        // `done` is a reference, so the loop sees the write a callback makes inside Tick. It is
        // tested before ticking, so a flag that is already true costs no frame.
        for (int i = 0; i < limit && !done; ++i) engine.Tick(kFrame);
        // A timeout gives -1, which matches none of the expected frame counts and so fails the
        // caller's check.
        return done ? engine.GetTime().frameCount : -1;
    }

    engine::Engine engine;
    Host* host = nullptr;
};

TEST_F(Routines, WaitForEndOfNFrameCountsFrames) {
    for (const int frames : {0, -2}) {
        bool called = false;
        host->StartRoutine(RoutineUtility::WaitForEndOfNFrame(frames, [&] { called = true; }));
        EXPECT_TRUE(called) << frames << " frames call back at once";
    }
    // Ticking once first tells a count relative to the start from a comparison with the absolute
    // frame number 3.
    engine.Tick(kFrame);
    const int start = engine.GetTime().frameCount;
    bool called = false;
    host->StartRoutine(RoutineUtility::WaitForEndOfNFrame(3, [&] { called = true; }));
    EXPECT_EQ(TickUntil(called), start + 3);
}

TEST_F(Routines, WaitAndDoStandsStillWhileTimeIsStopped) {
    engine.SetTimeScale(0.0f);
    bool called = false;
    host->StartRoutine(RoutineUtility::WaitAndDo(0.25f, [&] { called = true; }));
    for (int i = 0; i < 20; ++i) engine.Tick(kFrame);
    EXPECT_FALSE(called);
    engine.SetTimeScale(1.0f);
    const int resumed = engine.GetTime().frameCount;
    EXPECT_EQ(TickUntil(called), resumed + 3);  // 0.1 + 0.1 + 0.1 >= 0.25
}

TEST_F(Routines, WaitForRealTimeIgnoresTheTimeScale) {
    engine.SetTimeScale(0.0f);
    bool finished = false;
    // The flag is a parameter, not a capture: the coroutine frame keeps its parameters, while
    // captures live in the lambda object, a temporary that is gone after this statement.
    host->StartRoutine([](bool& done) -> engine::Routine {
        co_await RoutineUtility::WaitForRealTime(0.25f);
        done = true;
    }(finished));
    EXPECT_FALSE(finished);
    EXPECT_EQ(TickUntil(finished), 3);

    bool immediate = false;
    host->StartRoutine([](bool& done) -> engine::Routine {
        co_await RoutineUtility::WaitForRealTime(0.0f);
        done = true;
    }(immediate));
    EXPECT_TRUE(immediate);
}

TEST_F(Routines, EndOfFrameAndConditions) {
    std::vector<const char*> calls;
    int ticks = 0;
    host->StartRoutine(RoutineUtility::WaitForEndOfFrame([&] { calls.push_back("end of frame"); }));
    host->StartRoutine(
        RoutineUtility::WaitUntil([&] { return ticks >= 2; }, [&] { calls.push_back("until"); }));
    host->StartRoutine(RoutineUtility::WaitUntil([&] { return ticks >= 3; },
                                                 [&](std::function<void()> next) {
                                                     calls.push_back("until with next");
                                                     next();
                                                 },
                                                 [&] { calls.push_back("next"); }));
    EXPECT_TRUE(calls.empty());
    for (int i = 0; i < 5; ++i) {
        engine.Tick(kFrame);
        // Raised after Tick returns, so the third Tick still sees 2 and the fourth sees 3. That
        // puts "until" one frame ahead of "until with next".
        ++ticks;
    }
    EXPECT_EQ(calls,
              (std::vector<const char*>{"end of frame", "until", "until with next", "next"}));
}

TEST_F(Routines, StopAndNullRoutine) {
    RoutineUtility::StopAndNullRoutine({}, *host);  // an absent routine: nothing happens

    bool called = false;
    const engine::RoutineHandle handle =
        host->StartRoutine(RoutineUtility::WaitAndDo(0.15f, [&] { called = true; }));
    RoutineUtility::StopAndNullRoutine(handle, *host);
    // Five ticks make 0.5 s, well past the 0.15 s wait, so a routine that was still running would
    // have called back.
    for (int i = 0; i < 5; ++i) engine.Tick(kFrame);
    EXPECT_FALSE(called);
    EXPECT_FALSE(engine.GetScheduler().IsRunning(handle));
}

}  // namespace
}  // namespace tz::vesk::framework::utility::testing
