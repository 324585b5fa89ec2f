// Wobble — the game's advertising: a banner for the whole run, paced interstitials, rewarded ads.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "engine/services/AdMediation.h"

namespace tz::vesk::game {

/// Starts the ad-mediation SDK before its first frame (unless the SDK key is unset: then it
/// logs one error and stays idle for the run), and once the SDK is initialised shows the banner
/// for good, keeps one interstitial and one rewarded ad loaded and follows the game on the bus.
///
/// Pacing of `ShowInterstitialAd`, checked in this order:
///   1. until the first show, not before level `interFirstShowLevel` (1-based);
///   2. not within `interCooldown` seconds of game clock after the last show, the launch
///      counting as a show at time 0;
///   3. only when the SDK has one ready.
///
/// Failed interstitial and rewarded loads retry after 2^min(attempt, 6) s of game time (2, 4,
/// ..., 64, 64, ...; a success resets the count), a failed banner load every 3 s; retries are
/// delayed invocations, so they wait while the time scale is 0. Every hidden or display-failed
/// ad is reloaded at once. A rewarded ad's callback runs only from the reward event, at most
/// once per show.
///
/// One instance per run: the first one created keeps itself in `instance` and survives scene
/// loads, a later one destroys its own scene object. SDK handlers hold a Ref to the manager and
/// do nothing once it is gone; bus handlers are removed on destruction.
///
/// The SDK key and ad unit ids are build secrets: they come from the scene data or, where the
/// scene leaves a placeholder, from the build's ad settings, and are never logged.
class MediationAdManager : public engine::Component {
public:
    static constexpr const char* SDK_KEY_PLACEHOLDER = "YOUR_SDK_KEY_HERE";
    static constexpr const char* LOG_PREFIX = "[MediationAdManager] ";

    /// The registered manager; null before the first one is created or once it is destroyed.
    static MediationAdManager* Instance() { return instance.Get(); }

    bool IsSdkInitialized() const { return isSdkInitialized; }
    bool IsInterstitialReady() const { return isInterstitialReady; }
    bool IsRewardedReady() const { return isRewardedReady; }

    void ShowBanner();
    void HideBanner();
    /// Shows an interstitial if the pacing rules allow; returns at once either way.
    void ShowInterstitialAd();
    /// Shows a rewarded ad if the SDK has one ready; `onRewardEarned` runs when (and only if) it
    /// grants its reward.
    void ShowRewardedAd(std::function<void()> onRewardEarned);
    /// Whether `ShowInterstitialAd` would show now, judged on the local readiness flag.
    bool IsInterstitialReadyToShow() const;
    /// Seconds of game clock until the cooldown has passed; 0 once it has.
    float GetInterstitialCooldownRemaining() const;
    void SetInterFirstShowLevel(int level);
    void SetInterCooldown(float cooldown);

    static void Reflect(engine::TypeBuilder<MediationAdManager>& type);

    static inline engine::Ref<MediationAdManager> instance;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void InitializeMediationSdk();
    void OnSdkInitialized(const engine::AdSdkConfiguration& configuration);
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewarded();
    void RetryBannerLoad();
    void SubscribeToGameEvents();
    void UnsubscribeFromGameEvents();
    void LogDebug(const std::string& message) const;
    void LogError(const std::string& message) const;
    /// Fills the key and ad unit ids that the scene left at their placeholders from the build's
    /// ad settings.
    void ApplyBuildSettings();
    float GameClock() const;
    engine::AdMediation* Sdk() const;

    // Bus handlers.
    void OnLevelLoaded(int levelIndex);
    void OnGameStart();
    void OnGameOver();
    void OnLevelSuccess();

    // SDK event handlers.
    void OnBannerAdLoaded(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnBannerAdLoadFailed(const std::string& adUnitId, const engine::AdError& error);
    void OnBannerAdClicked(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnBannerAdRevenuePaid(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnBannerAdExpanded(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnBannerAdCollapsed(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnInterstitialAdLoaded(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnInterstitialAdLoadFailed(const std::string& adUnitId, const engine::AdError& error);
    void OnInterstitialAdDisplayed(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnInterstitialAdClicked(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnInterstitialAdHidden(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnInterstitialAdDisplayFailed(const std::string& adUnitId, const engine::AdError& error,
                                       const engine::AdInfo& adInfo);
    void OnInterstitialAdRevenuePaid(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnRewardedAdLoaded(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnRewardedAdLoadFailed(const std::string& adUnitId, const engine::AdError& error);
    void OnRewardedAdDisplayed(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnRewardedAdClicked(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnRewardedAdHidden(const std::string& adUnitId, const engine::AdInfo& adInfo);
    void OnRewardedAdDisplayFailed(const std::string& adUnitId, const engine::AdError& error,
                                   const engine::AdInfo& adInfo);
    void OnRewardedAdReceivedReward(const std::string& adUnitId, const engine::AdReward& reward,
                                    const engine::AdInfo& adInfo);
    void OnRewardedAdRevenuePaid(const std::string& adUnitId, const engine::AdInfo& adInfo);

    /// An SDK handler that reaches this manager through a Ref, so an event raised after the
    /// manager is gone does nothing.
    template <auto Handler>
    auto Bind() {
        return [self = engine::Ref<MediationAdManager>(this)](const auto&... args) {
            if (MediationAdManager* manager = self.Get()) (manager->*Handler)(args...);
        };
    }

    // Settings (scene data).
    std::string mediationSdkKey = SDK_KEY_PLACEHOLDER;
    bool showMediationDebuggerOnInit = true;
    std::string bannerAdUnitId = "YOUR_BANNER_AD_UNIT_ID";
    std::string interstitialAdUnitId = "YOUR_INTERSTITIAL_AD_UNIT_ID";
    std::string rewardedAdUnitId = "YOUR_REWARDED_AD_UNIT_ID";
    int interFirstShowLevel = 3;
    float interCooldown = 30.0f;  ///< seconds of game clock
    bool enableDebugLogs = true;

    // State.
    bool isSdkInitialized = false;
    bool isBannerLoaded = false;
    bool isInterstitialReady = false;
    bool isRewardedReady = false;
    float lastInterstitialShownTime = 0.0f;  ///< game clock, seconds
    int currentLevel = 0;                    ///< 1-based
    bool hasShownInterstitialBefore = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    std::function<void()> _onRewardEarnedCallback;
};

}  // namespace tz::vesk::game
