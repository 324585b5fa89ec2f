/*
 * Checks the desktop haptics, which log impacts and pass them to a callback, and the recorder used
 * in tests. Both are sent impacts while enabled and while disabled. The desktop version drops the
 * disabled ones, while the recorder keeps them and notes that they did not play.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/services/DesktopHaptics.h"
#include "engine/services/TestHaptics.h"

namespace engine::testing {
namespace {

TEST(DesktopHaptics, LogsOneLinePerPlayedImpactAndNoneWhileDisabled) {
    // Declared before the haptics object because the callback holds a reference to it.
    std::vector<HapticImpact> rumbled;
    DesktopHaptics haptics([&](HapticImpact impact) { rumbled.push_back(impact); });
    ScopedLogCapture log;
    haptics.LightImpact();
    haptics.MediumImpact();
    haptics.HeavyImpact();
    haptics.SetEnabled(false);
    EXPECT_FALSE(haptics.IsEnabled());
    // While disabled, an impact reaches neither the log nor the callback. Stop adds no line
    // either, so four entries remain from the calls below and above.
    haptics.HeavyImpact();
    haptics.Stop();
    haptics.SetEnabled(true);
    haptics.LightImpact();

    const std::vector<LogEntry> expected{
        {LogLevel::Info, "Haptics: light impact"},
        {LogLevel::Info, "Haptics: medium impact"},
        {LogLevel::Info, "Haptics: heavy impact"},
        {LogLevel::Info, "Haptics: light impact"},
    };
    EXPECT_EQ(log.Entries(), expected);
    EXPECT_EQ(rumbled, (std::vector<HapticImpact>{HapticImpact::Light, HapticImpact::Medium,
                                                  HapticImpact::Heavy, HapticImpact::Light}));
}

TEST(TestHaptics, RecordsRequestsWithWhetherTheyPlayed) {
    TestHaptics recorder;
    ScopedService<Haptics> provided(&recorder);
    Haptics& haptics = *Services::Get<Haptics>();
    haptics.LightImpact();
    haptics.SetEnabled(false);
    haptics.LightImpact();
    haptics.MediumImpact();
    haptics.Stop();
    haptics.SetEnabled(true);

    // The flag tells whether haptics were enabled at the time of the request. Stop is counted
    // separately and is not a request.
    EXPECT_EQ(recorder.Requests(),
              (std::vector<TestHaptics::Request>{{HapticImpact::Light, true},
                                                 {HapticImpact::Light, false},
                                                 {HapticImpact::Medium, false}}));
    EXPECT_EQ(recorder.RequestCount(HapticImpact::Light), 2);
    // Of the two light impacts only the one before SetEnabled(false) played.
    EXPECT_EQ(recorder.PlayedCount(HapticImpact::Light), 1);
    EXPECT_EQ(recorder.PlayedCount(), 1);
    EXPECT_EQ(recorder.StopCount(), 1);
    EXPECT_EQ(recorder.EnableChanges(), (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace engine::testing
