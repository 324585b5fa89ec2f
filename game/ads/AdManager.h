// Wobble — the direct ad-network manager: pacing state beside one network's banner and
// interstitial.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/services/AdNetwork.h"

namespace tz::vesk::game {

/// The alternative to MediationAdManager for builds that hold one ad network directly. It keeps
/// the same pacing settings and state and answers the same pacing query, but the game's ads run
/// through the mediation manager: its set-up, load and show operations do nothing, and nothing
/// subscribes its handlers to the bus or the network. `ForceShowInterstitial` shows a loaded
/// interstitial without pacing.
///
/// At creation it picks the ad units of the platform it runs on: the iOS ones on iOS, the
/// Android ones elsewhere (a desktop stands in for the phone the game is built for). Log lines
/// ("AdManager: ...") are written only while `enableDebugLogs` is set, errors and warnings
/// included. One instance per run, as for the mediation manager.
class AdManager : public engine::Component {
public:
    static AdManager* Instance() { return instance.Get(); }

    void ShowBanner() {}
    void HideBanner() {}
    void ShowInterstitialAd() {}
    /// The pacing rule of the mediation manager's IsInterstitialReadyToShow, on these fields.
    bool IsInterstitialReady() const;
    float GetInterstitialCooldownRemaining() const;
    void SetInterFirstShowLevel(int level);
    void SetInterCooldown(float cooldown);
    void ForceShowInterstitial();

    // Handlers, for whoever registers them with the bus and the network.
    void OnLevelLoaded(int levelIndex);
    void OnGameStart();
    void OnGameOver();
    void OnLevelSuccess();
    void OnBannerAdLoaded();
    void OnBannerAdLoadFailed(const engine::AdError& error);
    void OnBannerAdClicked();
    void OnBannerAdImpressionRecorded();
    void OnInterstitialAdLoaded();
    void OnInterstitialAdFailedToLoad(const engine::AdError& error);
    void OnInterstitialAdOpened();
    void OnInterstitialAdClosed();
    void OnInterstitialAdFailedToShow(const engine::AdError& error);
    void OnInterstitialAdClicked();
    void OnInterstitialAdImpressionRecorded();

    const std::string& AdUnitIdBanner() const { return adUnitIdBanner; }
    const std::string& AdUnitIdInter() const { return adUnitIdInter; }

    static void Reflect(engine::TypeBuilder<AdManager>& type);

    static inline engine::Ref<AdManager> instance;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void InitializeAds() {}
    void LoadBannerAd() {}
    void LoadInterstitialAd() {}
    void SubscribeToGameEvents();
    void UnsubscribeFromGameEvents();
    void ApplyBuildSettings();
    void Info(const std::string& message) const;
    float GameClock() const;

    int interFirstShowLevel = 3;
    float interCooldown = 30.0f;
    std::string android_bannerAdUnitId = "YOUR_ANDROID_BANNER_AD_UNIT_ID";
    std::string android_interstitialAdUnitId = "YOUR_ANDROID_INTERSTITIAL_AD_UNIT_ID";
    std::string ios_bannerAdUnitId = "YOUR_IOS_BANNER_AD_UNIT_ID";
    std::string ios_interstitialAdUnitId = "YOUR_IOS_INTERSTITIAL_AD_UNIT_ID";
    std::string adUnitIdBanner;
    std::string adUnitIdInter;
    bool enableDebugLogs = true;

    std::unique_ptr<engine::AdNetworkBanner> bannerView;
    std::unique_ptr<engine::AdNetworkInterstitial> interstitialAd;
    bool isInterstitialReady = false;
    float lastInterstitialShownTime = 0.0f;
    int currentLevel = 0;
    bool hasShownInterstitialBefore = false;
};

}  // namespace tz::vesk::game
