// Wobble engine — tests of the platform version, the desktop consent prompt and social SDK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/DeferredCalls.h"
#include "engine/services/DesktopSocialSdk.h"
#include "engine/services/DesktopTrackingConsent.h"
#include "engine/services/TrackingConsent.h"

namespace engine::testing {
namespace {

// Checks version parsing and the start-up back ends that answer through a shared queue of deferred
// calls. A request posts its answer to the queue, and the answer runs when the test calls Advance,
// not inside the request. The queue is created before the services and outlives them, so answers
// left by a destroyed service must be dropped.
TEST(VersionTest, ParsesAndComparesPartByPart) {
    struct Case {
        const char* text;
        bool ok;
        Version version;
    };
    const Case cases[] = {
        {"14", true, {14}},
        {"14.5", true, {14, 5}},
        {"17.2.1", true, {17, 2, 1}},
        {"1.2.3.4", true, {1, 2, 3, 4}},
        {"", false, {}},
        {"14.", false, {}},
        {".5", false, {}},
        {"14.x", false, {}},
        {"-1.0", false, {}},
        {"1.2.3.4.5", false, {}},
        {"14 .5", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from 9.9 so that leftovers show: parsing "14" has to give 14 and not 14.9.
        Version v{9, 9};
        EXPECT_EQ(Version::Parse(c.text, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.version);
        }
    }
    EXPECT_LT((Version{14, 4, 9}), (Version{14, 5}));
    // Parts compare as numbers, so 5 comes before 10; compared as text, "10" would come first.
    // Missing parts count as zero, which makes 14.5.0 equal to 14.5.
    EXPECT_LT((Version{14, 5}), (Version{14, 10}));
    EXPECT_EQ((Version{14, 5, 0}), (Version{14, 5}));
    EXPECT_EQ((Version{17, 2, 1}).ToString(), "17.2.1");
    EXPECT_EQ((Version{14, 5}).ToString(), "14.5");
}

TEST(DesktopTrackingConsentTest, AnswersFromItsSettingOnceAndThenWithTheStoredStatus) {
    ScopedLogCapture log;
    DeferredCalls calls;
    DesktopTrackingConsent consent(calls, TrackingStatus::Denied);
    std::vector<int> answers;
    consent.RequestAuthorization([&answers](int status) { answers.push_back(status); });
    EXPECT_TRUE(answers.empty());  // never from inside the call
    calls.Advance(0.0f);
    consent.RequestAuthorization([&answers](int status) { answers.push_back(status); });
    calls.Advance(0.0f);
    // Denied reaches the callback as the integer 2. Both requests are answered, but the log below
    // holds a single prompt, since the second answer comes from the stored status.
    EXPECT_EQ(answers, (std::vector<int>{2, 2}));
    EXPECT_EQ(consent.Status(), TrackingStatus::Denied);
    EXPECT_EQ(log.Count("TrackingConsent: prompt answered Denied"), 1u);
}

TEST(DesktopSocialSdkTest, CompletesAtTheNextAdvanceAndCanBeToldToFail) {
    ScopedLogCapture log;
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail);
        DeferredCalls calls;
        DesktopSocialSdk sdk(calls, fail);
        int completions = 0;
        sdk.Init([&completions] { ++completions; }, [](bool) {});
        EXPECT_EQ(completions, 0);
        calls.Advance(1.0f / 60.0f);
        // The completion callback runs on failure too, so a caller has to ask IsInitialized to
        // learn the outcome.
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(sdk.IsInitialized(), !fail);
    }
    DeferredCalls calls;
    DesktopSocialSdk sdk(calls);
    sdk.ActivateApp();
    EXPECT_TRUE(log.Contains("Social: app activated"));
}

TEST(DesktopStartUpServicesTest, AnswersQueuedForAServiceThatIsGoneAreDropped) {
    ScopedLogCapture log;
    DeferredCalls calls;  // shared by the back ends and kept by the host past either of them
    int answers = 0;
    {
        DesktopSocialSdk sdk(calls);
        sdk.Init([&answers] { ++answers; }, [](bool) {});
        DesktopTrackingConsent consent(calls, TrackingStatus::Authorized);
        consent.RequestAuthorization([&answers](int) { ++answers; });
        EXPECT_EQ(calls.Pending(), 2u);
    }
    // Both answers are overdue now, but their services are gone, so neither callback runs and the
    // prompt is not logged.
    calls.Advance(1.0f);
    EXPECT_EQ(answers, 0);
    EXPECT_EQ(calls.Pending(), 0u);
    EXPECT_FALSE(log.Contains("TrackingConsent: prompt answered Authorized"));
}

TEST(DeferredCallsTest, RunsDueCallsInOrderAndLeavesChainsForTheNextAdvance) {
    DeferredCalls calls;
    std::vector<std::string> ran;
    calls.Post(0.5f, [&] { ran.push_back("b"); });
    calls.Post(0.25f, [&] { ran.push_back("a"); });
    // Due at the same time as "b", so posting order decides. The call it posts has no delay, yet
    // it waits for the next Advance; running it at once could keep a self-posting chain inside one
    // Advance for good.
    calls.Post(0.5f, [&] {
        ran.push_back("c");
        calls.Post(0.0f, [&] { ran.push_back("d"); });
    });
    calls.Advance(0.25f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a"}));
    calls.Advance(0.25f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    calls.Advance(0.0f);
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c", "d"}));
}

}  // namespace
}  // namespace engine::testing
