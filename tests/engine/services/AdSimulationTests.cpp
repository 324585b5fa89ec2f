// Wobble engine — tests of the desktop ad back ends over the simulated network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/AdSettings.h"
#include "engine/services/AdSimulation.h"
#include "engine/services/DesktopAdMediation.h"
#include "engine/services/DesktopAdNetwork.h"

namespace engine::testing {
namespace {

// Drives the desktop ad back ends through a simulated network whose clock the tests move by
// calling Advance, so latencies, view times and refreshes pass without real waiting. Calls on the
// mediation service go through the simulation, and a recorder turns the resulting events into text
// lines that the tests compare in order. Later tests exercise the seeded answers, the report text,
// the direct network interface and the config parser on their own. The step is a quarter of a
// second, which a float holds exactly, so repeated steps add up without drift.
constexpr float kFrame = 0.25f;

/// Records every event of the mediation service as one text line.
class Recorder {
public:
    // The handlers capture this and are not removed here, so the recorder must stay at one address
    // for as long as sdk can raise events. The type of the event group picks the Watch overload.
    // The reward handler is added separately because the full-screen Watch, shared with
    // interstitials, does not cover it.
    explicit Recorder(AdMediation& sdk) {
        sdk.OnSdkInitialized.Add([this](const AdSdkConfiguration& c) {
            lines.push_back("initialised " + c.appTrackingStatus);
        });
        Watch("banner", sdk.Banner);
        Watch("interstitial", sdk.Interstitial);
        Watch("rewarded", sdk.Rewarded);
        sdk.Rewarded.OnAdReceivedReward.Add(
            [this](const std::string&, const AdReward& r, const AdInfo&) {
                lines.push_back("rewarded reward " + std::to_string(r.amount) + " " + r.label);
            });
    }
    // Lines pile up in order of arrival until a test clears them, so a count taken late in a test
    // spans every earlier show as well.
    std::vector<std::string> lines;

private:
    void Watch(const std::string& kind, BannerAdEvents& e) {
        e.OnAdLoaded.Add(Line(kind + " loaded"));
        e.OnAdLoadFailed.Add([this, kind](const std::string&, const AdError& error) {
            lines.push_back(kind + " load failed " + error.message);
        });
        e.OnAdRevenuePaid.Add([this, kind](const std::string&, const AdInfo& info) {
            // std::to_string prints six decimals, so a revenue of 0.001 is recorded as "banner
            // revenue 0.001000".
            lines.push_back(kind + " revenue " + std::to_string(info.revenue));
        });
        e.OnAdClicked.Add(Line(kind + " clicked"));
    }
    void Watch(const std::string& kind, FullscreenAdEvents& e) {
        e.OnAdLoaded.Add(Line(kind + " loaded"));
        e.OnAdLoadFailed.Add([this, kind](const std::string&, const AdError& error) {
            lines.push_back(kind + " load failed " + error.message);
        });
        e.OnAdDisplayed.Add(Line(kind + " displayed"));
        e.OnAdHidden.Add(Line(kind + " hidden"));
        e.OnAdDisplayFailed.Add(
            [this, kind](const std::string&, const AdError& error, const AdInfo&) {
                lines.push_back(kind + " display failed " + error.message);
            });
        e.OnAdRevenuePaid.Add([this, kind](const std::string&, const AdInfo& info) {
            lines.push_back(kind + " revenue " + std::to_string(info.revenue));
        });
    }
    // Builds the handler for events that need just a fixed text. The lambda copies the text,
    // because the parameter is gone by the time the event fires.
    std::function<void(const std::string&, const AdInfo&)> Line(std::string text) {
        return [this, text](const std::string&, const AdInfo&) { lines.push_back(text); };
    }
};

// Each latency is a multiple of kFrame, so answers fall exactly on a step: 0.5 is two steps and
// 1.0 is four. The three revenues differ, which lets a recorded amount tell which kind was paid.
// Fields not set here, such as the reward, keep their defaults.
AdSimulatorSettings Settings() {
    AdSimulatorSettings s;
    s.initLatency = 0.5f;
    s.interstitial = {.loadLatency = 1.0f, .revenuePerImpression = 0.01};
    s.rewarded = {.loadLatency = 1.0f, .revenuePerImpression = 0.02};
    s.banner = {.loadLatency = 0.5f, .revenuePerImpression = 0.001};
    s.interstitialViewSeconds = 5.0f;
    s.rewardedLengthSeconds = 10.0f;
    return s;
}

class DesktopAdMediationTest : public ::testing::Test {
protected:
    explicit DesktopAdMediationTest(AdSimulatorSettings settings = Settings())
        : sim(settings, 7), sdk(sim), events(sdk) {}

    // Advances in kFrame steps, as a game loop would, rather than in one jump. The small margin
    // keeps rounding from adding a step: Run(0.75f) takes three. A time that is no multiple of
    // kFrame is rounded up, so 0.3 would take two steps.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-6f; t += kFrame) sim.Advance(kFrame);
    }

    // Declaration order matters here: sim must exist before sdk, which is built on it, and events
    // comes last because it subscribes to sdk. Destruction runs the other way round, so sdk goes
    // while sim is still alive.
    ScopedLogCapture log;
    AdSimulation sim;
    DesktopAdMediation sdk;
    Recorder events;
};

TEST_F(DesktopAdMediationTest, AnswersAfterTheLatencyAndNeverFromInsideACall) {
    sdk.InitializeSdk();
    EXPECT_TRUE(events.lines.empty());
    Run(0.25f);
    EXPECT_FALSE(sdk.IsInitialized());
    Run(0.25f);
    EXPECT_TRUE(sdk.IsInitialized());
    EXPECT_EQ(events.lines, std::vector<std::string>{"initialised Unavailable"});

    sdk.LoadInterstitial("inter");
    sdk.LoadInterstitial("inter");  // already loading: no second request
    // Three steps reach 0.75 of the 1.0 second latency, and the next one completes it. The doubled
    // call must neither restart that wait nor count as a request.
    Run(0.75f);
    EXPECT_FALSE(sdk.IsInterstitialReady("inter"));
    Run(0.25f);
    EXPECT_TRUE(sdk.IsInterstitialReady("inter"));
    EXPECT_EQ(sim.Report().Of(AdKind::Interstitial).requests, 1);
    EXPECT_EQ(sim.Report().Of(AdKind::Interstitial).fills, 1);
}

// Loads without InitializeSdk, which the back end accepts. The ad takes the screen inside the show
// call, but its displayed and revenue events wait for the next Advance, so a caller is not
// re-entered from its own call.
TEST_F(DesktopAdMediationTest, AShownInterstitialStaysUntilClosedAndIsPaidOnce) {
    sdk.LoadInterstitial("inter");
    Run(1.0f);
    events.lines.clear();
    sdk.ShowInterstitial("inter");
    ASSERT_NE(sim.Showing(), nullptr);
    EXPECT_FALSE(sdk.IsInterstitialReady("inter"));
    EXPECT_TRUE(events.lines.empty());
    Run(kFrame);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"interstitial displayed",
                                                      "interstitial revenue 0.010000"}));
    // The simulated viewer closes it after the view time.
    Run(4.5f);
    // 0.25 + 4.5 = 4.75 seconds of the 5 second view have passed, so the ad is still up. Two more
    // steps reach 5.25, past the close.
    EXPECT_NE(sim.Showing(), nullptr);
    Run(0.5f);
    EXPECT_EQ(sim.Showing(), nullptr);
    EXPECT_EQ(events.lines.back(), "interstitial hidden");
    EXPECT_EQ(sim.Report().Of(AdKind::Interstitial).shows, 1);
    EXPECT_DOUBLE_EQ(sim.Report().Revenue(), 0.01);

    // Showing with nothing loaded fails to display, on the next Advance.
    events.lines.clear();
    sdk.ShowInterstitial("inter");
    Run(kFrame);
    EXPECT_EQ(events.lines,
              std::vector<std::string>{"interstitial display failed No ad is ready to be shown"});
}

TEST_F(DesktopAdMediationTest, ARewardedAdGrantsItsRewardOnlyWhenWatchedToTheEnd) {
    // With the simulated viewer off, an ad stays until the test calls Close, which lets the test
    // pick the exact moment of closing.
    sim.SetAutomaticViewer(false);
    sdk.LoadRewardedAd("rewarded");
    Run(1.0f);
    sdk.ShowRewardedAd("rewarded");
    Run(9.75f);
    ASSERT_NE(sim.Showing(), nullptr);
    // 39 steps of 0.25 make 9.75 of the 10 seconds, one step short of earning the reward.
    EXPECT_FLOAT_EQ(sim.Showing()->Remaining(), 0.25f);
    sim.Close();  // the player gives up a quarter second early
    EXPECT_EQ(std::count(events.lines.begin(), events.lines.end(), "rewarded reward 20 Diamonds"),
              0);
    // Close raises the hidden event before it returns; no Advance is needed in between.
    EXPECT_EQ(events.lines.back(), "rewarded hidden");
    EXPECT_EQ(sim.Report().Of(AdKind::Rewarded).closedEarly, 1);

    sdk.LoadRewardedAd("rewarded");
    Run(1.0f);
    sdk.ShowRewardedAd("rewarded");
    Run(12.0f);
    ASSERT_NE(sim.Showing(), nullptr);  // nobody closes it in a played window
    sim.Close();
    // The lines were not cleared after the first show, so a count of 1 covers both shows: none
    // from the early close and one from the 12 second watch.
    EXPECT_EQ(std::count(events.lines.begin(), events.lines.end(), "rewarded reward 20 Diamonds"),
              1);
    EXPECT_EQ(sim.Report().Of(AdKind::Rewarded).rewards, 1);
}

TEST_F(DesktopAdMediationTest, AShownBannerIsOnScreenAndPaidPerLoad) {
    sdk.CreateBanner("banner", BannerPosition::BottomCenter);
    sdk.SetBannerBackgroundColor("banner", Color{0, 0, 0, 0});
    sdk.ShowBanner("banner");
    // A banner counts as visible from the show call on, even while its load is pending; the
    // network name stays empty until the fill arrives.
    ASSERT_EQ(sim.VisibleBanners().size(), 1u);
    EXPECT_EQ(sim.VisibleBanners()[0].position, BannerPosition::BottomCenter);
    EXPECT_TRUE(sim.VisibleBanners()[0].networkName.empty());  // not filled yet
    Run(0.5f);
    EXPECT_EQ(sim.VisibleBanners()[0].networkName, "SimulatedNetwork");
    EXPECT_EQ(events.lines, (std::vector<std::string>{"banner loaded", "banner revenue 0.001000"}));
    sim.ClickBanner("banner");
    EXPECT_EQ(events.lines.back(), "banner clicked");
    Run(30.5f);  // refreshed once
    // ShowBanner was called once, so the second show comes from the refresh: each filled load of a
    // visible banner is counted and paid.
    EXPECT_EQ(sim.Report().Of(AdKind::Banner).shows, 2);
    sdk.HideBanner("banner");
    EXPECT_TRUE(sim.VisibleBanners().empty());
}

class FailingNetworkTest : public DesktopAdMediationTest {
protected:
    // Static because it runs to make the base constructor's argument, before any member of the
    // fixture exists.
    static AdSimulatorSettings Failing() {
        AdSimulatorSettings s = Settings();
        s.interstitial.failureRate = 1.0f;
        s.rewarded.fillRate = 0.0f;
        s.banner.showFailureRate = 1.0f;  // banners have no show to fail
        s.interstitial.showFailureRate = 1.0f;
        return s;
    }
    FailingNetworkTest() : DesktopAdMediationTest(Failing()) {}
};

// Both first loads are due at 1.0 second and are answered in the order they were requested. The
// service does not ask again by itself: the second interstitial request is the test's own, and
// coming after a failure it counts as a retry, giving 2 requests, 2 errors and 1 retry. Nobody
// asks for the rewarded ad again, so it adds no further line.
TEST_F(FailingNetworkTest, FailuresAndNoFillsAreReportedAndCountedAsRetries) {
    sdk.LoadInterstitial("inter");
    sdk.LoadRewardedAd("rewarded");
    Run(1.0f);
    sdk.LoadInterstitial("inter");
    Run(1.0f);
    const std::vector<std::string> expected = {
        "interstitial load failed Network error: the simulated network did not answer",
        "rewarded load failed No fill",
        "interstitial load failed Network error: the simulated network did not answer",
    };
    EXPECT_EQ(events.lines, expected);
    const AdKindCounts& inter = sim.Report().Of(AdKind::Interstitial);
    EXPECT_EQ(inter.requests, 2);
    EXPECT_EQ(inter.loadErrors, 2);
    EXPECT_EQ(inter.retries, 1);
    EXPECT_EQ(sim.Report().Of(AdKind::Rewarded).noFills, 1);
}

TEST(DesktopAdMediationLifetimeTest, AServiceGoneWithAnswersPendingLeavesTheSimulationRunning) {
    // The simulation is shared and outlives the service; what the service left queued or on
    // screen must not reach into it afterwards (AddressSanitizer sees it if it does).
    ScopedLogCapture log;
    AdSimulation sim(Settings(), 7);
    sim.SetAutomaticViewer(false);
    {
        DesktopAdMediation sdk(sim);
        sdk.InitializeSdk();
        sdk.LoadInterstitial("inter");
        sdk.CreateBanner("banner", BannerPosition::BottomCenter);
        sdk.ShowBanner("banner");
        // Four steps make 1.0 second, enough for initialisation (0.5), the banner (0.5) and the
        // interstitial (1.0) to be answered before the show below.
        for (int i = 0; i < 4; ++i) sim.Advance(kFrame);
        ASSERT_TRUE(sdk.IsInterstitialReady("inter"));
        sdk.ShowInterstitial("inter");  // on screen, its displayed answer still queued
        sdk.LoadRewardedAd("rewarded");
        ASSERT_NE(sim.Showing(), nullptr);
    }
    // 200 steps are 50 seconds, so everything the destroyed service left queued comes due, the
    // rewarded load at 1.0 second included.
    for (int i = 0; i < 200; ++i) sim.Advance(kFrame);  // past the banner's refresh too
    sim.Close();
    EXPECT_EQ(sim.Showing(), nullptr);
}

TEST(AdSimulationTest, TheSameSeedGivesTheSameAnswers) {
    AdSimulatorSettings s = Settings();
    s.interstitial.fillRate = 0.5f;
    auto answers = [&s](std::uint64_t seed) {
        // A fresh simulation for each call starts the random sequence over; a shared one would
        // carry on from where the last call stopped.
        AdSimulation sim(s, seed);
        std::string out;
        for (int i = 0; i < 64; ++i)
            out += sim.AnswerLoad(AdKind::Interstitial, false).filled ? '1' : '0';
        return out;
    };
    EXPECT_EQ(answers(3), answers(3));
    EXPECT_NE(answers(3), answers(4));
    const std::string a = answers(3);
    // At a fill rate of 0.5, 64 answers should hold both outcomes. Without this check, a constant
    // answer could pass the same-seed comparison.
    EXPECT_NE(a.find('0'), std::string::npos);
    EXPECT_NE(a.find('1'), std::string::npos);
}

// The report prints its counters as they stand and does not derive one from another: 3 requests
// with 0 fills is printed as is. The total adds up the kinds, 0.01 + 0.0025 = 0.0125, and the two
// cooldown refusals are summed in one line.
TEST(AdReportTest, LinesListEveryKindTheRefusalsAndTheTotal) {
    AdReport report;
    report.Of(AdKind::Interstitial).requests = 3;
    report.Of(AdKind::Interstitial).shows = 1;
    report.Of(AdKind::Interstitial).revenue = 0.01;
    report.Of(AdKind::Banner).revenue = 0.0025;
    report.Refused(AdReport::REFUSED_COOLDOWN);
    report.Refused(AdReport::REFUSED_COOLDOWN);
    const std::vector<std::string> lines = report.Lines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1],
              "interstitial: requests 3, fills 0, no fills 0, load errors 0, retries 0, shows 1, "
              "show failures 0, revenue $0.0100");
    EXPECT_EQ(lines[3],
              "refusals: first show level 0, cooldown 2, interstitial not ready 0, rewarded not "
              "ready 0");
    EXPECT_EQ(lines[4], "revenue: $0.0125");
}

TEST(DesktopAdNetworkTest, LoadsShowsAndClosesOnTheSharedScreen) {
    AdSimulation sim(Settings(), 1);
    DesktopAdNetwork network(sim);
    // The loaded ad belongs to the caller: the callback moves it out here, as it would otherwise
    // be destroyed when the callback returns.
    std::unique_ptr<AdNetworkInterstitial> ad;
    network.LoadInterstitial(
        "inter", [&ad](std::unique_ptr<AdNetworkInterstitial> loaded, const AdError* error) {
            EXPECT_EQ(error, nullptr);
            ad = std::move(loaded);
        });
    for (int i = 0; i < 4; ++i) sim.Advance(kFrame);
    ASSERT_NE(ad, nullptr);
    int opened = 0, closed = 0;
    ad->OnAdFullScreenContentOpened.Add([&opened] { ++opened; });
    ad->OnAdFullScreenContentClosed.Add([&closed] { ++closed; });
    ad->Show();
    // An ad can be shown once, so it stops being showable as soon as Show is called, before the
    // opened event arrives on the next Advance.
    EXPECT_FALSE(ad->CanShowAd());
    sim.Advance(kFrame);
    EXPECT_EQ(opened, 1);
    sim.Close();
    EXPECT_EQ(closed, 1);

    auto banner = network.CreateBanner("banner", BannerPosition::BottomCenter);
    banner->LoadAd();
    sim.Advance(0.5f);
    EXPECT_EQ(sim.VisibleBanners().size(), 1u);
    banner.reset();  // destroyed with the object
    EXPECT_TRUE(sim.VisibleBanners().empty());
    // Runs the clock on after the banner is destroyed, so that work still queued for it would come
    // due now.
    sim.Advance(1.0f);
}

TEST(AdsConfigTest, ReadsTheFileAndRejectsFaultsWithoutQuotingSecrets) {
    AdsConfig config;
    LoadError error;
    ASSERT_TRUE(ParseAdsConfig(
        R"({"// about": "x", "mediationSdkKey": "k-123", "trackingConsentAnswer": 2,
            "simulator": {"interstitial": {"fillRate": 0.5, "loadLatency": 2}, "rewardAmount": 5}})",
        "ads.json", config, error))
        << error.ToString();
    EXPECT_EQ(config.build.mediationSdkKey, "k-123");
    // Keys absent from the text keep their defaults, and the key starting with "//" is accepted as
    // a note.
    EXPECT_EQ(config.build.bannerAdUnitId, "YOUR_BANNER_AD_UNIT_ID");
    EXPECT_EQ(config.trackingConsentAnswer, 2);
    EXPECT_FLOAT_EQ(config.simulator.interstitial.fillRate, 0.5f);
    EXPECT_FLOAT_EQ(config.simulator.interstitial.loadLatency, 2.0f);
    EXPECT_EQ(config.simulator.rewardAmount, 5);

    struct Case {
        const char* text;
        const char* pointer;
        const char* message;
    };
    const Case cases[] = {
        {R"({"mediationSdkKey": 12})", "/mediationSdkKey", "expected a string"},
        {R"({"sdkKey": "secret-value"})", "/sdkKey", "unknown key"},
        {R"({"simulator": {"banner": {"fillRate": 1.5}}})", "/simulator/banner/fillRate",
         "expected a number from 0 to 1"},
        {R"({"trackingConsentAnswer": 4})", "/trackingConsentAnswer",
         "expected a whole number from 0 to 3"},
        {R"({"simulator": []})", "/simulator", "expected an object of simulator settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case works on its own copy, so a parse that wrongly changed it could not spoil the
        // cases after it.
        AdsConfig kept = config;
        ASSERT_FALSE(ParseAdsConfig(c.text, "ads.json", kept, error));
        EXPECT_EQ(error.pointer, c.pointer);
        EXPECT_EQ(error.message, c.message);
        EXPECT_EQ(kept.build.mediationSdkKey, "k-123");  // unchanged on failure
    }
    // A syntax error near the key does not repeat it.
    ASSERT_FALSE(ParseAdsConfig(R"({"mediationSdkKey": "secret-value)", "ads.json", config, error));
    EXPECT_EQ(error.ToString().find("secret-value"), std::string::npos) << error.ToString();
}

// Compares the checked-in file with the defaults in code, so changing an ad unit id in just one of
// them fails here. The path is built from the source directory, so the working directory does not
// matter.
TEST(AdsConfigTest, TheRepositorysFileKeepsThePlaceholders) {
    AdsConfig config;
    LoadError error;
    ASSERT_TRUE(
        LoadAdsConfig(std::string(WOBBLE_SOURCE_DIR) + "/content/config/ads.json", config, error))
        << error.ToString();
    EXPECT_EQ(config.build.mediationSdkKey, AdBuildSettings::SDK_KEY_PLACEHOLDER);
    const AdBuildSettings defaults;
    EXPECT_EQ(config.build.bannerAdUnitId, defaults.bannerAdUnitId);
    EXPECT_EQ(config.build.interstitialAdUnitId, defaults.interstitialAdUnitId);
    EXPECT_EQ(config.build.rewardedAdUnitId, defaults.rewardedAdUnitId);
}

}  // namespace
}  // namespace engine::testing
