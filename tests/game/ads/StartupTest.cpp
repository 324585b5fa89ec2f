// Wobble — tests of the start-up scene's component and of AnalyticsInit.
#include "game/ads/VESK_ATTAuth_Manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSource.h"
#include "engine/core/Services.h"
#include "engine/services/TestAnalytics.h"
#include "engine/services/TestSocialSdk.h"
#include "engine/services/TestTrackingConsent.h"
#include "engine/services/TrackingConsent.h"
#include "game/ads/AdsTypes.h"

namespace {

/// Build index 0 holds the start-up component, 1 an empty game scene; loads are counted.
class CountingScenes final : public engine::SceneSource {
public:
    int SceneCount() const override { return 2; }
    // Records the index before anything is built, so the order of `builds` is the order of loads.
    // Index 1 adds no object and only leaves its mark in the list, which is how the tests see that
    // the game scene was requested.
    bool BuildScene(engine::Engine& engine, int buildIndex, engine::LoadError&) override {
        builds.push_back(buildIndex);
        if (buildIndex == 0) engine.CreateObject("Startup").AddComponent<VESK_ATTAuth_Manager>();
        return true;
    }
    std::vector<int> builds;
};

// Expected lines are framed by the component's own function, so a change of layout would pass in
// most comparisons here. The first test therefore also spells one framed line out in full.
std::string Framed(const char* method, const std::string& message) {
    return VESK_ATTAuth_Manager::Framed(method, message);
}

class StartupTest : public ::testing::Test {
protected:
    StartupTest() {
        tz::vesk::game::RegisterAdsTypes();
        engine.SetSceneSource(&scenes);
    }
    // The body of the destructor runs before any member is destroyed, so the components go while
    // the engine, the fakes and the provided services still exist.
    ~StartupTest() override { engine.DestroyAllNow(); }

    // Loads scene 0 and runs one frame, so a test sees the state right after start-up. The default
    // platform takes the path that is not iOS. A failed load ends only this helper, not the test
    // that called it.
    void Start(engine::Platform platform = {}) {
        // The provided service holds the address of `_platform`, so this assignment must come
        // before the load for the component to see the case's platform.
        _platform = platform;
        engine::LoadError error;
        ASSERT_TRUE(engine.LoadSceneNow(0, error));
        engine.Tick(1.0f / 60.0f);
    }
    // Gathers the messages in the order they were logged and also checks that each has the level
    // Info. That includes the line that begins with "ERROR :" when the SDK fails, which is an Info
    // entry too.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& e : log.Entries()) {
            EXPECT_EQ(e.level, engine::LogLevel::Info) << e.message;
            lines.push_back(e.message);
        }
        return lines;
    }

    // Members are destroyed from the bottom up: first the service scopes, then the fakes they
    // point to, then the engine, then the scene source it uses, and the log capture last. Keep
    // this order when adding a member.
    engine::ScopedLogCapture log;
    CountingScenes scenes;
    engine::Engine engine;
    engine::TestAnalytics analytics;
    engine::TestSocialSdk social;
    engine::TestTrackingConsent consent;
    engine::Platform _platform;
    engine::ScopedService<engine::Analytics> _provideAnalytics{&analytics};
    engine::ScopedService<engine::SocialSdk> _provideSocial{&social};
    engine::ScopedService<engine::TrackingConsent> _provideConsent{&consent};
    engine::ScopedService<engine::Platform> _providePlatform{&_platform};
};

TEST_F(StartupTest, OffIosTheFramedLinesComeInOrderAndTheGameSceneLoadsOnce) {
    Start();
    // The game scene is requested in the start-up frame, before the SDK has answered.
    EXPECT_EQ(scenes.builds, (std::vector<int>{0, 1}));
    EXPECT_EQ(analytics.InitializeCalls(), 1);
    EXPECT_EQ(social.InitCalls(), 1);
    EXPECT_TRUE(social.HasPendingInit());
    EXPECT_EQ(consent.Requests(), 0);

    social.CompleteInit(true);
    // Five further frames give a second scene load or a second activation the chance to show
    // itself.
    for (int i = 0; i < 5; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(scenes.builds, (std::vector<int>{0, 1}));
    EXPECT_EQ(social.Activations(), 1);
    const std::vector<std::string> expected = {
        Framed("OnStart", "MESSAGE : The platform is not iOS. | SocialSdk.Init called..."),
        Framed("InitializeSocialSdk", "SocialSdk.IsInitialized : False"),
        Framed("InitializeSocialSdk", "Calling SocialSdk.Init..."),
        Framed("InitCallback", "SocialSdk.IsInitialized : True"),
        Framed("InitCallback", "ActivateSocialSdk called..."),
        Framed("ActivateSocialSdk", "Calling SocialSdk.ActivateApp..."),
    };
    EXPECT_EQ(Lines(), expected);
    // Pins the frame itself: the dashed rule, the line break and the class and method tags, which
    // `Framed` on both sides could not check.
    EXPECT_EQ(expected[0],
              "- - - - - - - - - - - - - - -\n[Class: VESK_ATTAuth_Manager] [Method: OnStart] | "
              "MESSAGE : The platform is not iOS. | SocialSdk.Init called...");
}

TEST_F(StartupTest, AnSdkAlreadyInitialisedIsActivatedAtOnce) {
    // Has to be set before `Start`, because the choice between calling Init and activating is made
    // in the start-up frame.
    social.SetInitialized(true);
    Start();
    EXPECT_EQ(social.InitCalls(), 0);
    EXPECT_EQ(social.Activations(), 1);
    // Index 2 is where the other path logs "Calling SocialSdk.Init...", so this shows that the
    // activation took its place.
    EXPECT_EQ(Lines()[2], Framed("InitializeSocialSdk", "ActivateSocialSdk called..."));
}

TEST_F(StartupTest, AFailedInitialisationIsLoggedAndDoesNotActivate) {
    Start();
    social.CompleteInit(false);
    EXPECT_EQ(social.Activations(), 0);
    const std::vector<std::string> lines = Lines();
    // Three lines come from the start-up frame and two from the callback. The fatal check keeps
    // the indexing below within the vector.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], Framed("InitCallback", "SocialSdk.IsInitialized : False"));
    EXPECT_EQ(lines[4], Framed("InitCallback", "ERROR : Failed to initialize the social SDK!"));
    EXPECT_EQ(scenes.builds, (std::vector<int>{0, 1}));
}

TEST_F(StartupTest, TheHideGameCallbackPausesAndResumesTheGameAfterTheStartUpSceneIsGone) {
    Start();
    social.CompleteInit(true);
    engine.Tick(1.0f / 60.0f);
    // The argument says whether the game is visible: false sets the time scale to 0, true brings
    // it back to 1.
    social.HideGame(false);
    EXPECT_EQ(engine.GetTime().timeScale, 0.0f);
    social.HideGame(true);
    EXPECT_EQ(engine.GetTime().timeScale, 1.0f);
}

TEST_F(StartupTest, OnIosWithThePromptTheAnswerComesBeforeTheSocialSdkAndTheGameScene) {
    Start({engine::PlatformOs::IOS, {17, 2}});
    EXPECT_EQ(consent.Requests(), 1);
    // Analytics does not wait for the user's answer, whereas the social SDK and the game scene do.
    EXPECT_EQ(analytics.InitializeCalls(), 1);
    EXPECT_EQ(social.InitCalls(), 0);
    for (int i = 0; i < 10; ++i) engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(scenes.builds, (std::vector<int>{0}));  // waiting for the user

    // The fatal check stops the test if there was no request to answer, since the rest would then
    // mean nothing.
    ASSERT_TRUE(consent.Answer(engine::TrackingStatus::Denied));
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(scenes.builds, (std::vector<int>{0, 1}));
    EXPECT_EQ(social.InitCalls(), 1);
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], Framed("OnStart",
                               "MESSAGE : The platform is iOS 17.2. | Tracking authorization "
                               "requested..."));
    // The status is logged as its number, and Denied is 2.
    EXPECT_EQ(lines[1],
              Framed("AuthorizationTrackingReceived", "Authorization Tracking Status : 2"));
    EXPECT_EQ(lines[2], Framed("InitializeSocialSdk", "SocialSdk.IsInitialized : False"));
}

TEST_F(StartupTest, TheVersionDecidesWhetherIosAsks) {
    struct Case {
        engine::Version version;
        bool asks;
    };
    // The prompt starts at 14.5. 14.4.9 lies just below it, and 14.10 fails if versions are
    // compared as decimals or text. 13.7 has a minor above 5 but too low a major, and 18.0 has a
    // minor below 5 but a high enough major.
    const Case cases[] = {
        {{14, 4, 9}, false}, {{14, 5}, true}, {{14, 10}, true}, {{13, 7}, false}, {{18, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version.ToString());
        // All cases share the fixture's engine, so the objects and recorded builds of the previous
        // case are cleared first.
        engine.DestroyAllNow();
        scenes.builds.clear();
        // The fake's request count runs on across the cases, so only the difference belongs to
        // this one.
        const int before = consent.Requests();
        Start({engine::PlatformOs::IOS, c.version});
        EXPECT_EQ(consent.Requests() - before, c.asks ? 1 : 0);
        EXPECT_EQ(scenes.builds.size(), c.asks ? 1u : 2u);
        while (consent.PendingCount() > 0) consent.Answer(engine::TrackingStatus::Authorized);
        // Lets whatever the answer set off run within its own case, before the next one clears the
        // builds.
        engine.Tick(1.0f / 60.0f);
    }
}

// The SDK and the consent prompt are the application's and may outlive the engine that asked
// them; an answer or a hide-game call that comes after the engine is gone must not reach it
// (under the sanitizers that is a use after free).
TEST(StartupLifetimeTest, CallbacksThatComeAfterTheEngineIsGoneLeaveItAlone) {
    struct Case {
        const char* what;
        engine::Platform platform;
    };
    const Case cases[] = {
        {"off iOS", {}},
        {"on iOS with the prompt, answered after the engine is gone",
         {engine::PlatformOs::IOS, {17, 2}}},
    };
    tz::vesk::game::RegisterAdsTypes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fakes and the scene source are declared outside the inner block, so they are still
        // there to deliver callbacks once the engine's lifetime has ended.
        engine::TestSocialSdk social;
        engine::TestTrackingConsent consent;
        engine::Platform platform = c.platform;
        const engine::ScopedService<engine::SocialSdk> provideSocial(&social);
        const engine::ScopedService<engine::TrackingConsent> provideConsent(&consent);
        const engine::ScopedService<engine::Platform> providePlatform(&platform);
        const engine::ScopedLogCapture log;
        CountingScenes scenes;
        {
            engine::Engine engine;
            engine.SetSceneSource(&scenes);
            engine::LoadError error;
            ASSERT_TRUE(engine.LoadSceneNow(0, error));
            engine.Tick(1.0f / 60.0f);
            engine.DestroyAllNow();
        }
        while (consent.PendingCount() > 0) consent.Answer(engine::TrackingStatus::Authorized);
        // One call is expected in both cases, at different times: off iOS it was made in the
        // start-up frame, on iOS only after the answer above, with the engine already gone.
        EXPECT_EQ(social.InitCalls(), 1);
        social.CompleteInit(true);
        social.HideGame(false);
        social.HideGame(true);
        // Activation concerns the SDK alone, so it still happens without an engine; only the
        // effects on the engine have to be dropped.
        EXPECT_EQ(social.Activations(), 1);
    }
}

TEST(AnalyticsInitTest, InitialisesAnalyticsBeforeItsFirstFrame) {
    tz::vesk::game::RegisterAdsTypes();
    engine::TestAnalytics analytics;
    engine::ScopedService<engine::Analytics> provide(&analytics);
    engine::Engine engine;
    engine.CreateObject("Analytics").AddComponent<AnalyticsInit>();
    // Adding the component does nothing yet; the call comes within the first tick.
    EXPECT_EQ(analytics.InitializeCalls(), 0);
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(analytics.InitializeCalls(), 1);
    engine.DestroyAllNow();
}

}  // namespace
