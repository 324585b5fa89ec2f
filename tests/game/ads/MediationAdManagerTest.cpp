// Wobble — tests of the ad mediation manager: start-up, pacing, retries, rewards.
#include "game/ads/MediationAdManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/ads/AdsTestScene.h"

namespace {

using engine::AdKind;
using engine::TestAdMediation;
using tz::vesk::game::GameEvents;
using tz::vesk::game::MediationAdManager;
using wobble_test::GetField;
using wobble_test::SetField;

// Runs the mediation ad manager against a recording test SDK and the real game event bus, checking
// start-up, interstitial pacing, load retries, rewards and teardown. A test makes a manager, lets
// the SDK report itself initialised, then raises SDK or bus events and compares the recorded
// calls, log lines and reflected fields. Loads are answered when the SDK is told to deliver, which
// the fixture's run helpers do after each frame, so a test can look at the state between a request
// and its answer. Time is the engine's game clock, on which cooldowns and retry delays are
// measured.
class MediationAdManagerTest : public wobble_test::AdsTestScene {
protected:
    /// Plays one level as the level manager and the play button do: loaded, then started.
    void PlayLevel(int levelIndex) {
        // The order matters: the start event may ask for an interstitial, and that request is
        // judged by the level stored by the loaded event.
        GameEvents::InvokeLevelLoaded(levelIndex);
        GameEvents::InvokeGameStart();
    }
    // Counts calls that reached the SDK, so a request refused by the manager's own pacing does not
    // show up here.
    int Shows() const { return sdk.CallCount("ShowInterstitial"); }
};

TEST_F(MediationAdManagerTest, WithoutAKeyOnlyTheMissingKeyErrorIsWrittenAndNothingRuns) {
    for (const std::string key : {"YOUR_SDK_KEY_HERE", ""}) {
        SCOPED_TRACE("key '" + key + "'");
        MediationAdManager::instance = nullptr;
        // The log and the call record belong to the fixture and outlive one round, so both are
        // emptied before the next key is tried.
        log.Clear();
        sdk.ClearCalls();
        MediationAdManager& manager = MakeManager(key);

        const std::vector<engine::LogEntry> expected = {
            {engine::LogLevel::Info, "[MediationAdManager] Initializing Mediation SDK..."},
            {engine::LogLevel::Error,
             "[MediationAdManager] SDK Key is not set! Please set it in the MediationAdManager "
             "settings."},
        };
        EXPECT_EQ(log.Entries(), expected);
        EXPECT_TRUE(sdk.Calls().empty());
        EXPECT_EQ(sdk.HandlerCount(), 0u);
        // With no bus handlers the current level stays at its starting value, whatever levels are
        // played below. That is what keeps later requests under the first-show level.
        EXPECT_EQ(GameEvents::OnLevelLoaded.HandlerCount(), 0u);
        EXPECT_EQ(GameEvents::OnGameStart.HandlerCount(), 0u);

        // Levels played and result buttons pressed: the first-show level holds every request.
        sdk.SetReady(AdKind::Interstitial, kInter, true);
        // Waiting 40 s outlasts the 30 s cooldown, and the ad was marked ready above, so neither
        // of those can be the reason for a refusal.
        RunUntil(engine.GetTime().time + 40.0);
        for (int level = 0; level < 5; ++level) PlayLevel(level);
        manager.ShowInterstitialAd();
        EXPECT_EQ(Shows(), 0);
        EXPECT_FALSE(manager.IsSdkInitialized());
        engine.Destroy(manager.Owner());
        engine.Tick(kFrame);
    }
}

TEST_F(MediationAdManagerTest, InitialisationSetsUpTheBannerTheTwoAdsAndTheBusInOrder) {
    MediationAdManager& manager = MakeManager();
    EXPECT_EQ(sdk.CallCount("InitializeSdk"), 1);
    EXPECT_FALSE(manager.IsSdkInitialized());
    // Removes the lines and calls of the start-up frame, so the lists below hold just what the
    // initialised event sets off.
    log.Clear();
    sdk.ClearCalls();

    // The whole set-up runs inside this call. Nothing is delivered afterwards, so both loads are
    // still requests without an answer when the checks run.
    sdk.CompleteInitialization();

    EXPECT_TRUE(manager.IsSdkInitialized());
    const std::string p = "[MediationAdManager] ";
    const std::vector<std::string> expected = {
        p + "Mediation SDK initialized successfully",
        p + "Showing Mediation Debugger...",
        p + "Initializing Banner Ads...",
        p + "Initializing Interstitial Ads...",
        p + "Loading Interstitial...",
        p + "Initializing Rewarded Ads...",
        p + "Loading Rewarded...",
        p + "Subscribed to Game Events",
        "Banner shown",
        p + "Mediation Network: test",
    };
    EXPECT_EQ(Lines(), expected);
    std::vector<std::string> calls;
    // Operation and ad unit are joined with a space, which is why the debugger call, having no
    // unit, is expected with a trailing space.
    for (const auto& call : sdk.Calls()) calls.push_back(call.operation + " " + call.adUnitId);
    const std::vector<std::string> expectedCalls = {
        "ShowMediationDebugger ",
        std::string("CreateBanner ") + kBanner,
        std::string("SetBannerBackgroundColor ") + kBanner,
        std::string("LoadInterstitial ") + kInter,
        std::string("LoadRewardedAd ") + kRewarded,
        std::string("ShowBanner ") + kBanner,
    };
    EXPECT_EQ(calls, expectedCalls);
    EXPECT_EQ(sdk.bannerPosition, engine::BannerPosition::BottomCenter);
    // The banner background must be fully transparent black, so it paints no bar behind the ad.
    EXPECT_EQ(sdk.bannerBackground.a, 0.0f);
    EXPECT_EQ(sdk.bannerBackground.r + sdk.bannerBackground.g + sdk.bannerBackground.b, 0.0f);
    // Six banner, seven interstitial and eight rewarded handlers, plus the initialised one.
    EXPECT_EQ(sdk.HandlerCount(), 1u + 6u + 7u + 8u);
    EXPECT_EQ(GameEvents::OnLevelLoaded.HandlerCount(), 1u);
    EXPECT_EQ(GameEvents::OnGameStart.HandlerCount(), 1u);
    EXPECT_EQ(GameEvents::OnGameOver.HandlerCount(), 1u);
    EXPECT_EQ(GameEvents::OnLevelSuccess.HandlerCount(), 1u);
}

TEST_F(MediationAdManagerTest, BusEventsBeforeInitialisationAreNotSeen) {
    MediationAdManager& manager = MakeManager();
    // This event is lost rather than kept for later: after initialisation the level is still 0,
    // and a second event with index 4 is needed to make it 5.
    GameEvents::InvokeLevelLoaded(4);
    sdk.CompleteInitialization();
    EXPECT_EQ(GetField<int>(manager, "currentLevel"), 0);
    GameEvents::InvokeLevelLoaded(4);
    EXPECT_EQ(GetField<int>(manager, "currentLevel"), 5);
    EXPECT_TRUE(log.Contains("[MediationAdManager] Level 5 loaded"));
}

TEST_F(MediationAdManagerTest, PacingHoldsTheFirstLevelsThenTheCooldownDecides) {
    MediationAdManager& manager = MakeRunningManager();
    // Rules out a missing ad as the cause of the refusals that follow.
    ASSERT_TRUE(sdk.IsInterstitialReady(kInter));
    const std::string p = "[MediationAdManager] ";

    // Levels 1 and 2 after a launch: no interstitial at game start or at the result button.
    PlayLevel(0);
    manager.ShowInterstitialAd();
    PlayLevel(1);
    manager.ShowInterstitialAd();
    EXPECT_EQ(Shows(), 0);
    // Level 2 is refused twice, once when the game starts and once at the result button.
    EXPECT_EQ(log.Count(p + "Interstitial not shown - first show level is 3, current level is 2"),
              2u);
    EXPECT_TRUE(log.Contains(p + "Game started - Level 1"));

    // Level 3 within the first 30 s of game clock: the launch counts as a show.
    RunUntil(20.0);
    // The last show time starts at 0, so at 20 s the cooldown has 0 + 30 - 20 = 10 s left,
    // although level 3 satisfies the first-show rule.
    PlayLevel(2);
    EXPECT_EQ(Shows(), 0);
    EXPECT_TRUE(log.Contains(p + "Interstitial not shown - cooldown active. Remaining: 10.0s"));
    EXPECT_FALSE(manager.IsInterstitialReadyToShow());
    EXPECT_FLOAT_EQ(manager.GetInterstitialCooldownRemaining(), 10.0f);

    // The boundary is inclusive: at exactly 30 s nothing remains and the game start event shows
    // the ad.
    RunUntil(30.0);
    EXPECT_EQ(manager.GetInterstitialCooldownRemaining(), 0.0f);
    EXPECT_TRUE(manager.IsInterstitialReadyToShow());
    GameEvents::InvokeGameStart();
    EXPECT_EQ(Shows(), 1);
    EXPECT_TRUE(log.Contains(p + "Interstitial shown"));
    EXPECT_EQ(GetField<float>(manager, "lastInterstitialShownTime"), 30.0f);
    // The flag waits for the hidden event; the SDK's own readiness is what the next show asks.
    EXPECT_TRUE(manager.IsInterstitialReady());

    // Hiding the ad clears the flag and asks for the next one at once. The second load counts from
    // the first one made during initialisation; the delivery below fills it.
    sdk.RaiseHidden(AdKind::Interstitial, kInter);
    EXPECT_FALSE(manager.IsInterstitialReady());
    EXPECT_EQ(sdk.CallCount("LoadInterstitial"), 2);
    sdk.Deliver();

    // The cooldown now runs from the show at 30 s, so 30 + 30 - 40 = 20 s remain.
    RunUntil(40.0);
    log.Clear();
    manager.ShowInterstitialAd();
    EXPECT_EQ(Lines(), std::vector<std::string>{
                           p + "Interstitial not shown - cooldown active. Remaining: 20.0s"});
    EXPECT_FLOAT_EQ(manager.GetInterstitialCooldownRemaining(), 20.0f);

    // After the first show the level no longer matters: a relaunched level 1 gets one too.
    RunUntil(60.0);
    GameEvents::InvokeLevelLoaded(0);
    manager.ShowInterstitialAd();
    EXPECT_EQ(Shows(), 2);

    // Readiness is the SDK's, not the local flag's.
    RunUntil(90.0);
    // The cooldown from the show at 60 s has just run out and no hidden event has cleared the
    // local flag, so the SDK's answer is the one thing left to refuse this request.
    sdk.SetReady(AdKind::Interstitial, kInter, false);
    log.Clear();
    manager.ShowInterstitialAd();
    EXPECT_EQ(Lines(), std::vector<std::string>{p + "Interstitial not shown - ad is not ready"});
    EXPECT_EQ(Shows(), 2);
    // Three first-show refusals: one for level 1 and two for level 2, so starting level 1 adds
    // none. The two cooldown refusals are the requests at 20 s and 40 s.
    EXPECT_EQ(report.Refusals(engine::AdReport::REFUSED_FIRST_SHOW_LEVEL), 3);
    EXPECT_EQ(report.Refusals(engine::AdReport::REFUSED_COOLDOWN), 2);
    EXPECT_EQ(report.Refusals(engine::AdReport::REFUSED_NOT_READY), 1);
}

TEST_F(MediationAdManagerTest, FailedLoadsBackOffOnGameTimeAndASuccessResetsTheDelay) {
    // Seven failures, one fill and one more failure are queued in order, and the loads use them up
    // one by one.
    sdk.ScriptLoads(AdKind::Interstitial, std::vector<TestAdMediation::LoadAnswer>(
                                              7, TestAdMediation::LoadAnswer::Fail("No fill")));
    sdk.ScriptLoads(AdKind::Interstitial, {TestAdMediation::LoadAnswer::Fill(),
                                           TestAdMediation::LoadAnswer::Fail("No fill")});
    MediationAdManager& manager = MakeManager();
    sdk.CompleteInitialization();
    sdk.Deliver();
    // The seven delays add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, so 300 s leaves room for
    // the eighth load, the one that fills.
    RunUntil(300.0);
    // The load after a success fails again once it is asked for: show and hide one.
    sdk.RaiseHidden(AdKind::Interstitial, kInter);
    sdk.Deliver();
    RunUntil(310.0);

    const std::vector<double> times = sdk.CallTimes("LoadInterstitial");
    ASSERT_GE(times.size(), 10u);
    std::vector<double> gaps;
    for (std::size_t i = 1; i < 8; ++i) gaps.push_back(times[i] - times[i - 1]);
    // The delay doubles with each failure and stops growing at 64 s: the sixth failure gives 2^6 =
    // 64, and the seventh gives 64 again instead of 128. Exact comparison works because the clock
    // moves in quarter seconds.
    EXPECT_EQ(gaps, (std::vector<double>{2, 4, 8, 16, 32, 64, 64}));
    EXPECT_EQ(times[9] - times[8], 2.0);  // after the success, the first delay again

    const std::string p = "[MediationAdManager] ";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             p + "Interstitial failed to load: No fill (Attempt: 1)"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             p + "Interstitial failed to load: No fill (Attempt: 7)"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             p + "Interstitial failed to load: No fill (Attempt: 1)"));
    // The success reset the count and the ninth load failed, giving 1. No scripted answer is left
    // for the tenth load, so the count does not move on.
    EXPECT_EQ(GetField<int>(manager, "interstitialRetryAttempt"), 1);
}

TEST_F(MediationAdManagerTest, RewardedRetriesUseTheirOwnCountAndWaitWhileTheGameIsPaused) {
    sdk.ScriptLoads(AdKind::Rewarded, {TestAdMediation::LoadAnswer::Fail("Network error"),
                                       TestAdMediation::LoadAnswer::Fail("Network error")});
    // Interstitials fill here, so their retry count must stay 0 while the rewarded count rises; a
    // shared counter would fail the check below.
    sdk.SetDefaultAnswer(AdKind::Interstitial, TestAdMediation::LoadAnswer::Fill());
    MediationAdManager& manager = MakeManager();
    sdk.CompleteInitialization();
    sdk.Deliver();
    EXPECT_EQ(GetField<int>(manager, "rewardedRetryAttempt"), 1);
    EXPECT_EQ(GetField<int>(manager, "interstitialRetryAttempt"), 0);

    // The settings panel is open: real time passes, game time does not, nothing reloads.
    engine.SetTimeScale(0.0f);
    // This has to be the helper that counts frames. With the time scale at 0 the game clock stands
    // still, and waiting for a clock reading would loop forever.
    Run(30.0);
    EXPECT_EQ(sdk.CallCount("LoadRewardedAd"), 1);
    engine.SetTimeScale(1.0f);
    const double resumed = engine.GetTime().time;
    // None of the pause counts towards the delay, so the full 2 s are still to run after resuming.
    // The second load fails in the same step, and its retry follows 4 s later.
    RunUntil(resumed + 2.0);
    ASSERT_EQ(sdk.CallCount("LoadRewardedAd"), 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "[MediationAdManager] Rewarded failed to load: Network error "
                             "(Attempt: 2)"));
    RunUntil(resumed + 2.0 + 4.0);
    EXPECT_EQ(sdk.CallCount("LoadRewardedAd"), 3);
}

TEST_F(MediationAdManagerTest, ABannerThatFailsToLoadIsCreatedAgainEveryThreeSeconds) {
    MakeRunningManager();
    // Initialisation already created the banner once; clearing the calls lets the counts below
    // start at 0.
    sdk.ClearCalls();
    log.Clear();
    sdk.Banner.OnAdLoadFailed.Raise(kBanner, engine::AdError{204, "No fill"});
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Banner failed to load: No fill"));
    RunUntil(engine.GetTime().time + 2.75);
    EXPECT_EQ(sdk.CallCount("CreateBanner"), 0);
    // One more frame brings the wait from 2.75 s to 3 s, the moment the banner is created again.
    Run(0.25);
    EXPECT_EQ(sdk.CallCount("CreateBanner"), 1);
    EXPECT_TRUE(log.Contains("[MediationAdManager] Retrying banner load..."));
    sdk.Banner.OnAdLoaded.Raise(kBanner, TestAdMediation::Info(kBanner));
    EXPECT_TRUE(log.Contains("Banner loaded: TestNetwork"));
    // Ten seconds would cover three further retries, so an unchanged count shows that the load
    // event ended them.
    Run(10.0);
    EXPECT_EQ(sdk.CallCount("CreateBanner"), 1);
}

TEST_F(MediationAdManagerTest, ARewardIsGrantedOncePerRewardEventAndNeverWithoutAShow) {
    MediationAdManager& manager = MakeRunningManager();
    int rewards = 0;
    const auto grant = [&rewards] { ++rewards; };

    // Nothing ready: no show, no callback, none stored for a later reward event.
    sdk.SetReady(AdKind::Rewarded, kRewarded, false);
    manager.ShowRewardedAd(grant);
    EXPECT_TRUE(log.Contains("[MediationAdManager] Rewarded not shown - ad is not ready"));
    // If the refused request had kept its callback, this stray reward event would pay out without
    // a show.
    sdk.RaiseReward(kRewarded);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(sdk.CallCount("ShowRewardedAd"), 0);

    // Shown, watched to the end: one reward per reward event, at most once per show.
    sdk.SetReady(AdKind::Rewarded, kRewarded, true);
    manager.ShowRewardedAd(grant);
    EXPECT_EQ(sdk.CallCount("ShowRewardedAd"), 1);
    EXPECT_EQ(rewards, 0);  // never early
    sdk.RaiseReward(kRewarded, {"Diamonds", 20});
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(log.Contains("[MediationAdManager] Reward received: 20 Diamonds"));
    // The callback is spent by the first reward event, so a repeat within the same show leaves the
    // count at 1.
    sdk.RaiseReward(kRewarded);
    EXPECT_EQ(rewards, 1);
    // Hiding clears readiness and requests a new ad, but the flag returns only after the delivery
    // below has answered that request.
    sdk.RaiseHidden(AdKind::Rewarded, kRewarded);
    EXPECT_FALSE(manager.IsRewardedReady());
    sdk.Deliver();
    EXPECT_TRUE(manager.IsRewardedReady());

    // Closed early: hidden without a reward event grants nothing, and the next ad loads.
    const int loads = sdk.CallCount("LoadRewardedAd");
    // Here the ad is closed without a reward event. The count stays at 1 from the earlier show,
    // and the load total rises by one, so closing early still brings in the next ad.
    manager.ShowRewardedAd(grant);
    sdk.RaiseHidden(AdKind::Rewarded, kRewarded);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(sdk.CallCount("LoadRewardedAd"), loads + 1);
}

TEST_F(MediationAdManagerTest, DisplayFailuresAreLoggedAndReloadAtOnce) {
    struct Case {
        AdKind kind;
        const char* unit;
        const char* load;
        const char* line;
    };
    const Case cases[] = {
        {AdKind::Interstitial, kInter, "LoadInterstitial",
         "[MediationAdManager] Interstitial display failed: Ad expired"},
        {AdKind::Rewarded, kRewarded, "LoadRewardedAd",
         "[MediationAdManager] Rewarded display failed: Ad expired"},
    };
    MediationAdManager& manager = MakeRunningManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.load);
        // The baseline is taken per case, and no frame runs between the failure and the check, so
        // the reload must be requested at once and not after a retry delay.
        const int loads = sdk.CallCount(c.load);
        sdk.RaiseDisplayFailed(c.kind, c.unit, "Ad expired");
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.line));
        EXPECT_EQ(sdk.CallCount(c.load), loads + 1);
    }
    // The reloads were requested but not delivered, so both flags still show the effect of the
    // failure.
    EXPECT_FALSE(manager.IsInterstitialReady());
    EXPECT_FALSE(manager.IsRewardedReady());
}

TEST_F(MediationAdManagerTest, EventLinesCarryTheNetworkAndRevenue) {
    MakeRunningManager();
    log.Clear();
    // The unit name matches none of the fixture's ad units, yet the lines are expected: these
    // handlers report the event without comparing units.
    const auto info = TestAdMediation::Info("unit", 0.0125);
    sdk.Banner.OnAdClicked.Raise("unit", info);
    sdk.Banner.OnAdRevenuePaid.Raise("unit", info);
    sdk.Banner.OnAdExpanded.Raise("unit", info);
    sdk.Banner.OnAdCollapsed.Raise("unit", info);
    sdk.Interstitial.OnAdDisplayed.Raise("unit", info);
    sdk.Interstitial.OnAdClicked.Raise("unit", info);
    sdk.Interstitial.OnAdRevenuePaid.Raise("unit", info);
    sdk.Rewarded.OnAdDisplayed.Raise("unit", info);
    sdk.Rewarded.OnAdClicked.Raise("unit", info);
    sdk.Rewarded.OnAdRevenuePaid.Raise("unit", info);
    GameEvents::InvokeGameOver();
    GameEvents::InvokeLevelSuccess();
    const std::string p = "[MediationAdManager] ";
    const std::vector<std::string> expected = {
        p + "Banner clicked: TestNetwork",
        p + "Banner revenue: $0.0125 (TestNetwork)",
        p + "Banner expanded",
        p + "Banner collapsed",
        p + "Interstitial displayed: TestNetwork",
        p + "Interstitial clicked: TestNetwork",
        p + "Interstitial revenue: $0.0125 (TestNetwork)",
        p + "Rewarded displayed: TestNetwork",
        p + "Rewarded clicked: TestNetwork",
        p + "Rewarded revenue: $0.0125 (TestNetwork)",
        p + "Game over",
        p + "Level success",
    };
    // Filtering by the prefix leaves out lines written without it, such as the one for a loaded
    // banner.
    EXPECT_EQ(Lines(p), expected);
}

TEST_F(MediationAdManagerTest, WithoutDebugLogsOnlyTheAlwaysLinesAndErrorsAreWritten) {
    sdk.ScriptLoads(AdKind::Interstitial, {TestAdMediation::LoadAnswer::Fail("No fill")});
    MediationAdManager& manager = MakeManager("a-real-key", false);
    sdk.CompleteInitialization();
    sdk.Deliver();
    sdk.Banner.OnAdLoaded.Raise(kBanner, TestAdMediation::Info(kBanner));
    // With debug logs on, the two setters would each write a line. The show request cannot
    // succeed, as no level has been loaded and the clock is still within the cooldown, and its
    // refusal must be silent too.
    manager.SetInterCooldown(12.5f);
    manager.SetInterFirstShowLevel(1);
    manager.HideBanner();
    manager.ShowInterstitialAd();
    const std::vector<std::string> expected = {
        "Banner shown",
        "[MediationAdManager] Interstitial failed to load: No fill (Attempt: 1)",
        "Banner loaded: TestNetwork",
    };
    EXPECT_EQ(Lines(), expected);
}

TEST_F(MediationAdManagerTest, SettersStoreAndSay) {
    MediationAdManager& manager = MakeManager();
    manager.SetInterCooldown(12.5f);
    manager.SetInterFirstShowLevel(5);
    EXPECT_TRUE(log.Contains("[MediationAdManager] Inter cooldown set to 12.5s"));
    EXPECT_TRUE(log.Contains("[MediationAdManager] Inter first show level set to 5"));
    EXPECT_EQ(GetField<float>(manager, "interCooldown"), 12.5f);
    EXPECT_EQ(GetField<int>(manager, "interFirstShowLevel"), 5);
}

TEST_F(MediationAdManagerTest, ASecondManagerDestroysItselfAndTheFirstKeepsItsState) {
    MediationAdManager& first = MakeRunningManager();
    GameEvents::InvokeLevelLoaded(3);
    engine::SceneObject& secondObject = engine.CreateObject("MediationAdManager (2)");
    // The reference becomes empty when its object is destroyed, which gives a way to see the
    // removal without touching a dead object.
    engine::Ref<engine::SceneObject> secondRef = secondObject;
    secondObject.AddComponent<MediationAdManager>();
    // Checked before a frame has run: adding the second component must not replace the registered
    // instance, not even for a moment.
    EXPECT_EQ(MediationAdManager::Instance(), &first);
    EXPECT_EQ(first.Owner().Space(), engine::ObjectSpace::Persistent);
    engine.Tick(kFrame);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(sdk.CallCount("InitializeSdk"), 1);  // the second never started the SDK
    EXPECT_EQ(GetField<int>(first, "currentLevel"), 4);
    // One handler means that the second manager neither subscribed nor removed the first one's
    // subscription when it was destroyed.
    EXPECT_EQ(GameEvents::OnLevelLoaded.HandlerCount(), 1u);
}

TEST_F(MediationAdManagerTest, AGoneManagerLeavesTheBusAndIgnoresLateSdkEvents) {
    MediationAdManager& manager = MakeRunningManager();
    // Leaves a reward callback pending at destruction; the late reward event below would reach the
    // failure inside it if the callback still ran.
    manager.ShowRewardedAd([] { FAIL() << "a reward after destruction"; });
    engine.Destroy(manager.Owner());
    engine.Tick(kFrame);
    EXPECT_EQ(MediationAdManager::Instance(), nullptr);
    EXPECT_EQ(GameEvents::OnGameStart.HandlerCount(), 0u);
    log.Clear();
    // The SDK keeps its handlers; they find no manager and do nothing.
    sdk.RaiseReward(kRewarded);
    sdk.RaiseHidden(AdKind::Interstitial, kInter);
    sdk.Interstitial.OnAdLoadFailed.Raise(kInter, engine::AdError{1, "late"});
    // Five seconds is longer than the first retry delay of 2 s, so a retry set off by the late
    // load failure would have time to leave a line in the log.
    Run(5.0);
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
