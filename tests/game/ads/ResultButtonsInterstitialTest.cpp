// Wobble — the result screens' buttons ask for an interstitial before they publish their choice.
#include <string>

#include <gtest/gtest.h>

#include "engine/services/AdSettings.h"
#include "engine/services/TestAdMediation.h"
#include "game/ads/MediationAdManager.h"
#include "tests/game/ui/GameSceneFixture.h"

namespace {

using engine::AdKind;
using tz::vesk::game::GameEvents;
using tz::vesk::game::MediationAdManager;

constexpr const char* FAIL_PANEL = "PanelsCanvas/FailPanel";
constexpr const char* SUCCESS_PANEL = "PanelsCanvas/SuccessPanel";
constexpr const char* INTER = "YOUR_INTERSTITIAL_AD_UNIT_ID";

/// Notes how many interstitials the SDK had been asked to show when each choice was published.
class ShowsAtChoice : public engine::Component {
public:
    void Subscribe() {
        GameEvents::OnRestartLevelClicked.Add<&ShowsAtChoice::OnRestart>(*this);
        GameEvents::OnNextLevelClicked.Add<&ShowsAtChoice::OnNext>(*this);
    }
    void OnRestart() { atRestart = sdk->CallCount("ShowInterstitial"); }
    void OnNext() { atNext = sdk->CallCount("ShowInterstitial"); }

    engine::TestAdMediation* sdk = nullptr;
    int atRestart = -1;
    int atNext = -1;
};

class ResultButtonsInterstitialTest : public ui_testing::GameSceneTest {
protected:
    ResultButtonsInterstitialTest() {
        engine::RegisterType<ShowsAtChoice>("ShowsAtChoice");
        MediationAdManager::instance = nullptr;
        build.mediationSdkKey = "a-build-key";
        sdk.SetDefaultAnswer(AdKind::Interstitial, engine::TestAdMediation::LoadAnswer{});
        sdk.SetDefaultAnswer(AdKind::Rewarded, engine::TestAdMediation::LoadAnswer{});
    }

    /// The game scene with its ad manager running; any level may show an ad at any time.
    MediationAdManager& BuildWithAds() {
        Build();
        watcher = engine.CreateObject("Watcher").AddComponent<ShowsAtChoice>();
        watcher->sdk = &sdk;
        watcher->Subscribe();
        sdk.CompleteInitialization();
        sdk.Deliver();
        MediationAdManager* ads = MediationAdManager::Instance();
        EXPECT_NE(ads, nullptr);
        ads->SetInterFirstShowLevel(0);
        ads->SetInterCooldown(0.0f);
        return *ads;
    }
    void FinishRun(bool success) {
        if (success)
            GameEvents::InvokeLevelSuccess();
        else
            GameEvents::InvokeGameOver();
        RunSeconds(1.8f);
    }

    engine::AdBuildSettings build;
    engine::ScopedService<engine::AdBuildSettings> buildService{&build};
    engine::TestAdMediation sdk;
    engine::ScopedService<engine::AdMediation> sdkService{&sdk};
    ShowsAtChoice* watcher = nullptr;
};

TEST_F(ResultButtonsInterstitialTest, RestartAndNextAskBeforeTheyPublishAndTheGameGoesOnEitherWay) {
    BuildWithAds();
    ASSERT_TRUE(sdk.IsInterstitialReady(INTER));

    // Restart with an ad ready: shown first, then the bus hears of the restart.
    FinishRun(false);
    TapOn(FAIL_PANEL + std::string("/RestartButton"));
    Tick(2);
    EXPECT_EQ(watcher->atRestart, 1);
    EXPECT_EQ(recorder->journal.back(), "LevelLoaded(0)");

    // Next with nothing ready: no ad, and the next level comes all the same.
    sdk.SetReady(AdKind::Interstitial, INTER, false);
    FinishRun(true);
    TapOn(SUCCESS_PANEL + std::string("/NextButton"));
    Tick(2);
    EXPECT_EQ(watcher->atNext, 1);
    EXPECT_EQ(sdk.CallCount("ShowInterstitial"), 1);
    EXPECT_TRUE(log.Contains("[MediationAdManager] Interstitial not shown - ad is not ready"));
    EXPECT_EQ(recorder->journal.back(), "LevelLoaded(1)");
}

}  // namespace
