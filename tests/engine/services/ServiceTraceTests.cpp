// Wobble engine — the haptics and analytics traces, written whatever the back end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Trace.h"
#include "engine/services/TestAnalytics.h"
#include "engine/services/TestHaptics.h"

namespace engine::testing {
namespace {

using ::testing::ElementsAre;

// Calls each service through its base class reference while a trace capture is alive, then
// compares the captured texts with what the test back end recorded. The capture takes a bit mask
// of channels and must exist before the calls it is to see. A request made while haptics are off
// is still traced, marked as disabled, though it is not played: two impacts are traced and one
// counts as played.
TEST(ServiceTrace, HapticsTellsEveryRequestAndWhetherTheSwitchSilencedIt) {
    TestHaptics recorder;
    Haptics& haptics = recorder;
    ScopedTraceCapture capture(Trace::Bit(TraceChannel::Haptics));
    haptics.MediumImpact();
    haptics.SetEnabled(false);
    haptics.HeavyImpact();
    haptics.Stop();
    EXPECT_THAT(capture.Texts(TraceChannel::Haptics),
                ElementsAre("medium impact", "enabled False", "heavy impact (disabled)", "stop"));
    EXPECT_EQ(recorder.PlayedCount(), 1) << "the back end still decides what plays";
}

TEST(ServiceTrace, AnalyticsTellsEveryEventWithItsNameAndValue) {
    TestAnalytics recorder;
    Analytics& analytics = recorder;
    ScopedTraceCapture capture(Trace::Bit(TraceChannel::Analytics));
    analytics.ProgressionEvent(ProgressionStatus::Start, "Level00003");
    analytics.DesignEvent("LevelComplete:00003:MultiplierCount", 2.5f);
    analytics.ProgressionEvent(ProgressionStatus::Fail, "Level00003");
    EXPECT_THAT(capture.Texts(TraceChannel::Analytics),
                ElementsAre("progression Start Level00003",
                            "design LevelComplete:00003:MultiplierCount 2.5",
                            "progression Fail Level00003"));
    // Three events are traced but one is a design event; progression events do not count among the
    // designs.
    EXPECT_EQ(recorder.Designs().size(), 1u);
}

}  // namespace
}  // namespace engine::testing
