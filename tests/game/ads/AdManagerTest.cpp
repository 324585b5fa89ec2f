// Wobble — tests of the direct ad-network manager.
#include "game/ads/AdManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/services/AdSettings.h"
#include "engine/services/TrackingConsent.h"
#include "tests/game/ads/AdsTestScene.h"

namespace {

using tz::vesk::game::AdManager;
using tz::vesk::game::GameEvents;
using wobble_test::GetField;
using wobble_test::SetField;

// Drives the direct ad manager by calling its handlers by hand, then reads back its log lines,
// readiness and reflected fields. The fixture's engine supplies the game clock, which the tests
// step in quarter-second frames to land exactly on cooldown boundaries. The manager is not
// subscribed to the game event bus, so levels and ad events have to be passed to it by direct
// calls. Tests that build several managers clear the static instance before each one, and destroy
// the old one and run a frame before the next round.
class AdManagerTest : public wobble_test::AdsTestScene {
protected:
    AdManager& Make(bool debugLogs = true) {
        // The log switch is set after the component is added but before the first frame, so it
        // already holds when the manager gets its first tick.
        auto* manager = engine.CreateObject("AdManager").AddComponent<AdManager>();
        SetField(*manager, "enableDebugLogs", debugLogs);
        engine.Tick(kFrame);
        return *manager;
    }
};

TEST_F(AdManagerTest, PicksThePlatformsAdUnitsAtCreation) {
    engine::AdBuildSettings build;
    build.android_bannerAdUnitId = "android-banner";
    build.android_interstitialAdUnitId = "android-inter";
    build.ios_bannerAdUnitId = "ios-banner";
    build.ios_interstitialAdUnitId = "ios-inter";
    // The ad unit ids must be provided before any manager is made, because they are picked at
    // creation; the platform is swapped per case inside the loop for the same reason.
    engine::ScopedService<engine::AdBuildSettings> provideBuild(&build);
    struct Case {
        engine::PlatformOs os;
        const char* banner;
        const char* inter;
    };
    // Desktop expects the Android ids, so iOS is the one platform here with a choice of its own.
    const Case cases[] = {
        {engine::PlatformOs::Android, "android-banner", "android-inter"},
        {engine::PlatformOs::Desktop, "android-banner", "android-inter"},
        {engine::PlatformOs::IOS, "ios-banner", "ios-inter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.os));
        AdManager::instance = nullptr;
        engine::Platform platform{c.os, {17, 2}};
        engine::ScopedService<engine::Platform> providePlatform(&platform);
        AdManager& manager = Make();
        EXPECT_EQ(manager.AdUnitIdBanner(), c.banner);
        EXPECT_EQ(manager.AdUnitIdInter(), c.inter);
        engine.Destroy(manager.Owner());
        // Destruction takes effect with the frame, so one is run before the next case creates its
        // manager.
        engine.Tick(kFrame);
    }
}

TEST_F(AdManagerTest, AFreshManagerHasNothingToShowWhateverTheLevelAndTime) {
    AdManager& manager = Make();
    GameEvents::InvokeLevelLoaded(7);  // nothing subscribes the manager: no effect
    RunUntil(100.0);
    EXPECT_FALSE(manager.IsInterstitialReady());
    log.Clear();
    manager.ForceShowInterstitial();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "AdManager: Cannot force show interstitial - ad is not ready"));
    // A refused forced show must not count as a show, or the first-show level would stop applying
    // to later requests.
    EXPECT_EQ(GetField<bool>(manager, "hasShownInterstitialBefore"), false);
    EXPECT_EQ(GameEvents::OnLevelLoaded.HandlerCount(), 0u);
}

TEST_F(AdManagerTest, PacingAndForcedShowFollowItsOwnFields) {
    AdManager& manager = Make();
    // The argument is a zero-based index, so 2 means level 3. With the level reached and an ad
    // loaded, the cooldown alone still holds the ad back: it counts 30 s from launch, leaving 0.25
    // s at 29.75.
    manager.OnLevelLoaded(2);
    manager.OnInterstitialAdLoaded();
    RunUntil(29.75);
    EXPECT_FALSE(manager.IsInterstitialReady());
    EXPECT_FLOAT_EQ(manager.GetInterstitialCooldownRemaining(), 0.25f);
    RunUntil(30.0);
    EXPECT_TRUE(manager.IsInterstitialReady());

    RunUntil(31.0);
    manager.ForceShowInterstitial();
    EXPECT_TRUE(log.Contains("AdManager: Interstitial ad force shown"));
    // The forced show restarts the cooldown from its own time: at 41 s, 31 + 30 - 41 = 20 s
    // remain, and 61 s is the first moment an ad is allowed again.
    EXPECT_EQ(GetField<float>(manager, "lastInterstitialShownTime"), 31.0f);
    EXPECT_FALSE(manager.IsInterstitialReady());
    RunUntil(41.0);
    EXPECT_FLOAT_EQ(manager.GetInterstitialCooldownRemaining(), 20.0f);
    // After a show the level no longer matters.
    manager.OnLevelLoaded(0);
    // The shown ad is used up, so another has to load before readiness can return.
    manager.OnInterstitialAdLoaded();
    RunUntil(61.0);
    EXPECT_TRUE(manager.IsInterstitialReady());
}

TEST_F(AdManagerTest, HandlersWriteTheirLinesOnlyWithDebugLogs) {
    const std::vector<std::string> expected = {
        "AdManager: Inter first show level set to 4",
        "AdManager: Inter cooldown set to 45 seconds",
        "AdManager: Level 3 loaded. Inter first show level: 4",
        "AdManager: Game started for level 3",
        "AdManager: Game over detected, waiting for UI to show before displaying ad",
        "AdManager: Level success detected, waiting for UI to show before displaying ad",
        "AdManager: Banner ad loaded successfully",
        "AdManager: Banner ad failed to load: No fill",
        "AdManager: Banner ad clicked",
        "AdManager: Banner ad impression recorded",
        "AdManager: Interstitial ad loaded successfully",
        "AdManager: Interstitial ad failed to load: No fill",
        "AdManager: Interstitial ad opened",
        "AdManager: Interstitial ad closed",
        "AdManager: Interstitial ad failed to show: Expired",
        "AdManager: Interstitial ad clicked",
        "AdManager: Interstitial ad impression recorded",
    };
    for (const bool debugLogs : {true, false}) {
        SCOPED_TRACE(debugLogs);
        AdManager::instance = nullptr;
        AdManager& m = Make(debugLogs);
        // Drops whatever was logged while the manager was made, since the comparison below takes
        // in the whole log.
        log.Clear();
        m.SetInterFirstShowLevel(4);
        m.SetInterCooldown(45.0f);
        m.OnLevelLoaded(2);
        m.OnGameStart();
        m.OnGameOver();
        m.OnLevelSuccess();
        m.OnBannerAdLoaded();
        m.OnBannerAdLoadFailed({204, "No fill"});
        m.OnBannerAdClicked();
        m.OnBannerAdImpressionRecorded();
        m.OnInterstitialAdLoaded();
        m.OnInterstitialAdFailedToLoad({204, "No fill"});
        m.OnInterstitialAdOpened();
        m.OnInterstitialAdClosed();
        m.OnInterstitialAdFailedToShow({1, "Expired"});
        m.OnInterstitialAdClicked();
        m.OnInterstitialAdImpressionRecorded();
        EXPECT_EQ(Lines(), debugLogs ? expected : std::vector<std::string>{});
        // Checked in both rounds: turning the log lines off must not turn off the state changes.
        // Index 2 is stored as level 3, and the failed load cancels the readiness set just before
        // it.
        EXPECT_EQ(GetField<int>(m, "currentLevel"), 3);
        EXPECT_FALSE(GetField<bool>(m, "isInterstitialReady"));
        engine.Destroy(m.Owner());
        engine.Tick(kFrame);
    }
}

}  // namespace
