/*
 * Checks the analytics service that appends events as JSON lines to a file, and the recorder that
 * stands in for it in tests. The desktop tests write into a temporary folder of their own with a
 * fixed clock, then read the file back and compare its lines. The recorder is reached through the
 * service locator, as a caller would reach it, and is then asked what it saw.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "engine/services/DesktopAnalytics.h"
#include "engine/services/TestAnalytics.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// Returns the lines without their newlines. A file that cannot be opened gives an empty vector, so
// a missing file shows up as a failed comparison in the caller.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class DesktopAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's files. Leftovers under the same name are removed first, because the log is
        // appended to and old lines would break the comparison.
        folder = fs::temp_directory_path() /
                 ("wobble-analytics-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Replaces the clock, so that whole lines including the time can be compared exactly.
    static std::string FixedTime() { return "2024-05-01T12:00:00Z"; }

    fs::path folder;
};

TEST_F(DesktopAnalyticsTest, EachEventIsOneJsonLineAndRepeatedInitializeIsHarmless) {
    // The data folder does not exist yet; the service has to create it before its first line.
    DesktopAnalytics analytics(folder / "data", &FixedTime);
    analytics.Initialize();
    // The second call must not write a line: the expected output has a single initialize event,
    // and the next event carries sequence number 2.
    analytics.Initialize();
    EXPECT_TRUE(analytics.IsInitialized());
    analytics.ProgressionEvent(ProgressionStatus::Start, "Level00000");
    analytics.ProgressionEvent(ProgressionStatus::Complete, "Level00012");
    analytics.ProgressionEvent(ProgressionStatus::Fail, "Level00012");
    analytics.DesignEvent("LevelComplete:00000:MultiplierCount", 5.0f);
    // Quotes and the newline must be escaped, otherwise the event would spill over onto a second
    // line of the file.
    analytics.DesignEvent("Odd \"name\"\n", 0.25f);
    // JSON has no notation for NaN, so the value is written as null.
    analytics.DesignEvent("NotANumber", std::numeric_limits<float>::quiet_NaN());

    const std::string t = R"({"time":"2024-05-01T12:00:00Z",)";
    // These are raw strings: \" and \n in them are a backslash and a character, just as they stand
    // in the file.
    const std::vector<std::string> expected{
        t + R"("seq":1,"event":"initialize"})",
        t + R"("seq":2,"event":"progression","status":"Start","progression":"Level00000"})",
        t + R"("seq":3,"event":"progression","status":"Complete","progression":"Level00012"})",
        t + R"("seq":4,"event":"progression","status":"Fail","progression":"Level00012"})",
        t + R"("seq":5,"event":"design","name":"LevelComplete:00000:MultiplierCount","value":5})",
        t + R"("seq":6,"event":"design","name":"Odd \"name\"\n","value":0.25})",
        t + R"("seq":7,"event":"design","name":"NotANumber","value":null})",
    };
    EXPECT_EQ(Lines(folder / "data" / "analytics.jsonl"), expected);
}

TEST_F(DesktopAnalyticsTest, ALaterSessionAppendsAndEventsBeforeInitializeAreKept) {
    {
        // The inner block destroys the first session before the second starts. Neither calls
        // Initialize, so the file holds just the two progression lines, the older one first.
        DesktopAnalytics first(folder, &FixedTime);
        first.ProgressionEvent(ProgressionStatus::Start, "Level00000");
    }
    DesktopAnalytics second(folder, &FixedTime);
    second.ProgressionEvent(ProgressionStatus::Start, "Level00001");
    const std::vector<std::string> lines = Lines(folder / DesktopAnalytics::FILE_NAME);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Level00000"), std::string::npos);
    EXPECT_NE(lines[1].find("Level00001"), std::string::npos);
}

TEST_F(DesktopAnalyticsTest, AnUnwritableFolderCostsOneWarning) {
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, leaving a regular file on disk. A
    // folder cannot be created beneath it, so writing fails whatever permissions the test runs
    // with.
    std::ofstream(folder / "file") << "in the way";
    DesktopAnalytics analytics(folder / "file" / "data", &FixedTime);
    ScopedLogCapture log;
    analytics.ProgressionEvent(ProgressionStatus::Start, "Level00000");
    // The second event fails in the same way but must stay silent, so one bad folder does not fill
    // the log.
    analytics.ProgressionEvent(ProgressionStatus::Fail, "Level00000");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, LogLevel::Warning);
    // With a start position of 0, rfind can match only at the beginning, which makes this a prefix
    // test. The path that follows differs from run to run.
    EXPECT_EQ(log.Entries()[0].message.rfind("Analytics: cannot write ", 0), 0u);
}

TEST(DesktopAnalytics, UtcNowIsAnIsoTimestamp) {
    const std::string now = DesktopAnalytics::UtcNow();
    // Ten characters of date, the T, eight of time and the Z make 20.
    ASSERT_EQ(now.size(), 20u);
    EXPECT_EQ(now[4], '-');
    EXPECT_EQ(now[10], 'T');
    EXPECT_EQ(now.back(), 'Z');
}

TEST(TestAnalytics, RecordsCallsMadeThroughTheServiceLocator) {
    // Declared outside the block, so the recorder outlives its registration and can be questioned
    // afterwards.
    TestAnalytics recorder;
    {
        ScopedService<Analytics> provided(&recorder);
        Analytics* analytics = Services::Get<Analytics>();
        ASSERT_EQ(analytics, &recorder);
        analytics->Initialize();
        analytics->Initialize();
        analytics->ProgressionEvent(ProgressionStatus::Start, "Level00003");
        analytics->DesignEvent("LevelComplete:00003:MultiplierCount", 2.0f);
    }
    // Leaving the block withdrew the service, and the locator returns null when none is provided.
    EXPECT_EQ(Services::Get<Analytics>(), nullptr);
    // The recorder counts both calls, unlike the desktop service, which writes one initialize
    // event however often it is called.
    EXPECT_EQ(recorder.InitializeCalls(), 2);
    EXPECT_TRUE(recorder.Contains(ProgressionStatus::Start, "Level00003"));
    EXPECT_FALSE(recorder.Contains(ProgressionStatus::Fail, "Level00003"));
    EXPECT_EQ(recorder.Designs(),
              (std::vector<TestAnalytics::Design>{{"LevelComplete:00003:MultiplierCount", 2.0f}}));
}

}  // namespace
}  // namespace engine::testing
