/*
 * Pins down how command-line arguments become HostOptions and what the parser says when it refuses
 * them. Each test passes the arguments, without a program name, to ParseCommandLine together with
 * an options object and an error string, then compares fields or the exact message. The platform
 * stays plain text in the options, and ParsePlatform turns it into an engine::Platform as a second
 * step. No host is started here.
 */
#include <gtest/gtest.h>

#include "app/src/HostOptions.h"
#include "engine/core/Trace.h"
#include "engine/services/TrackingConsent.h"

namespace app {
namespace {

TEST(CommandLine, ReadsEveryOption) {
    HostOptions o;
    std::string error;
    // Both --watch values must survive in the order given, since a repeated --watch appends
    // instead of replacing the earlier one.
    ASSERT_TRUE(ParseCommandLine({"--headless", "--frames", "3", "--dt", "0.02", "--data-dir", "d",
                                  "--content", "c", "--scene", "1", "--seed", "7", "--watch", "A.b",
                                  "--watch", "@A:Transform.position", "--input", "in.json"},
                                 o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 3);
    EXPECT_FLOAT_EQ(o.deltaSeconds, 0.02f);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.contentDir, "c");
    EXPECT_EQ(o.scene, "1");
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.watches, (std::vector<std::string>{"A.b", "@A:Transform.position"}));
    EXPECT_EQ(o.inputFile, "in.json");
}

TEST(CommandLine, TraceTakesChannelListsAndRepeats) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({}, o, error));
    EXPECT_EQ(o.traceChannels, 0u) << "every channel is off unless asked for";
    ASSERT_TRUE(ParseCommandLine({"--trace", "bus,audio", "--trace", "scene"}, o, error)) << error;
    // The comma list and the second --trace are OR-ed into one mask, so three bits are expected,
    // not just the scene bit from the last flag.
    EXPECT_EQ(o.traceChannels, engine::Trace::Bit(engine::TraceChannel::Bus) |
                                   engine::Trace::Bit(engine::TraceChannel::Audio) |
                                   engine::Trace::Bit(engine::TraceChannel::Scene));
    ASSERT_TRUE(ParseCommandLine({"--trace", "all"}, o, error)) << error;
    EXPECT_EQ(o.traceChannels, engine::Trace::ALL);
}

TEST(CommandLine, ReadsTheAdsOptionsAndThePlatform) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(ParseCommandLine(
        {"--ads-report", "--ads-config", "ads.json", "--platform", "ios:14.5"}, o, error))
        << error;
    EXPECT_TRUE(o.adsReport);
    EXPECT_EQ(o.adsConfigFile, "ads.json");
    EXPECT_EQ(o.platform, "ios:14.5");
    engine::Platform platform;
    // The text after the colon is split at the dot into version parts: "14.5" gives {14, 5}.
    ASSERT_TRUE(ParsePlatform(o.platform, platform));
    EXPECT_TRUE(platform.IsIOS());
    EXPECT_EQ(platform.osVersion, (engine::Version{14, 5}));
    ASSERT_TRUE(ParsePlatform("android", platform));
    EXPECT_TRUE(platform.IsAndroid());
    // The same platform object is reused, so this also shows that a later parse overwrites the
    // Android result.
    ASSERT_TRUE(ParsePlatform("", platform));
    EXPECT_EQ(platform.os, engine::PlatformOs::Desktop);
}

TEST(CommandLine, TheSafeAreaIsFourPixelCountsLeftTopRightBottom) {
    HostOptions o;
    std::string error;
    EXPECT_EQ(o.safeArea, engine::SafeAreaInsets{});
    ASSERT_TRUE(ParseCommandLine({"--safe-area", "10,88.5,0,34"}, o, error)) << error;
    // The option's order differs from the struct's, which declares right before top. The second
    // number, 88.5, must land in top and the third, 0, in right; filling the struct by position
    // would swap them.
    EXPECT_EQ(o.safeArea,
              (engine::SafeAreaInsets{.left = 10, .right = 0, .top = 88.5f, .bottom = 34}));
}

TEST(CommandLine, DefaultsAreSixHundredFramesAtSixtyPerSecond) {
    HostOptions o;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({}, o, error));
    // Together the two defaults make a run of 10 seconds of game time: 600 frames of 1/60 s.
    EXPECT_EQ(o.frames, 600);
    EXPECT_FLOAT_EQ(o.deltaSeconds, 1.0f / 60.0f);
}

// Builds the one message shared by every malformed --safe-area value, whether the count, the sign
// or a number is wrong; the value is quoted back unchanged.
std::string SafeAreaError(const std::string& value) {
    return "--safe-area expects four pixel counts of 0 or more, left,top,right,bottom "
           "(0,88,0,34), not '" +
           value + "'";
}

TEST(CommandLine, RejectsBadInputWithAReason) {
    // A following "--headless" counts as a missing value, while "-1" is taken as the value and
    // then refused as a number. NaN needs its own row because every ordered comparison with it is
    // false, so a test for "too small or too large" alone would accept it.
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "ten"}, "--frames expects a whole number of frames, not 'ten'"},
        {{"--frames", "-1"}, "--frames expects a whole number of frames, not '-1'"},
        {{"--dt", "0"}, "--dt expects seconds between 0 and 1, not '0'"},
        {{"--dt", "nan"}, "--dt expects seconds between 0 and 1, not 'nan'"},
        {{"--seed", "x"}, "--seed expects a non-negative whole number, not 'x'"},
        {{"--watch", "--headless"}, "--watch needs a value"},
        {{"--trace"}, "--trace needs a value"},
        {{"--trace", "bus,sound"},
         "--trace bus,sound: unknown channel 'sound' (expected all or a comma-separated list of "
         "bus, audio, haptics, analytics, scene, ui, ads)"},
        {{"--fly"}, "unknown option '--fly'"},
        {{"--ads-config", ""}, "--ads-config needs a non-empty value"},
        {{"--platform", "ios"},
         "--platform expects desktop, android or ios:VERSION (ios:17.2), not 'ios'"},
        {{"--platform", "ios:17.x"},
         "--platform expects desktop, android or ios:VERSION (ios:17.2), not 'ios:17.x'"},
        {{"--platform", "windows"},
         "--platform expects desktop, android or ios:VERSION (ios:17.2), not 'windows'"},
        {{"--safe-area", "0,88,0"}, SafeAreaError("0,88,0")},
        {{"--safe-area", "0,88,0,34,1"}, SafeAreaError("0,88,0,34,1")},
        {{"--safe-area", "0,-1,0,34"}, SafeAreaError("0,-1,0,34")},
        {{"--safe-area", "0,,0,34"}, SafeAreaError("0,,0,34")},
        {{"--safe-area", "0,inf,0,34"}, SafeAreaError("0,inf,0,34")},
        {{"--scene", ""}, "--scene needs a non-empty value"},
        {{"--data-dir", ""}, "--data-dir needs a non-empty value"},
        {{"--content", ""}, "--content needs a non-empty value"},
        {{"--input", ""}, "--input needs a non-empty value"},
        {{"--frames", "100000001"}, "--frames expects a whole number of frames, not '100000001'"},
        {{"--dt", "1.5"}, "--dt expects seconds between 0 and 1, not '1.5'"},
        // A window without a frame count runs until it is closed: a screenshot would never come.
        {{"--screenshot", "shot.png", "--frames", "0"},
         "--screenshot needs --frames of 1 or more (it writes the last frame drawn)"},
    };
    for (const auto& c : cases) {
        // Fresh objects for each row keep an option or message from one case out of the next.
        HostOptions o;
        std::string error;
        // The failure note reads args[0], so each row needs at least one argument.
        EXPECT_FALSE(ParseCommandLine(c.args, o, error)) << c.args[0];
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace
}  // namespace app
