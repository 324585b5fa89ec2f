// Wobble engine — the build's ad configuration and the desktop ad simulator's tuning, loaded
// from content/config/ads.json.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/SceneSource.h"

namespace engine {

/// The ad identifiers of one build. They are secrets of the build: nothing writes them to the
/// log, the analytics file or an error message (load errors name the JSON pointer only).
/// Defaults are placeholders; a component whose own field is still at its placeholder takes
/// the configured value (see MediationAdManager and AdManager).
struct AdBuildSettings {
    static constexpr const char* SDK_KEY_PLACEHOLDER = "YOUR_SDK_KEY_HERE";

    std::string mediationSdkKey = SDK_KEY_PLACEHOLDER;
    std::string bannerAdUnitId = "YOUR_BANNER_AD_UNIT_ID";
    std::string interstitialAdUnitId = "YOUR_INTERSTITIAL_AD_UNIT_ID";
    std::string rewardedAdUnitId = "YOUR_REWARDED_AD_UNIT_ID";
    // The direct ad network's units, one pair per phone platform.
    std::string android_bannerAdUnitId = "YOUR_ANDROID_BANNER_AD_UNIT_ID";
    std::string android_interstitialAdUnitId = "YOUR_ANDROID_INTERSTITIAL_AD_UNIT_ID";
    std::string ios_bannerAdUnitId = "YOUR_IOS_BANNER_AD_UNIT_ID";
    std::string ios_interstitialAdUnitId = "YOUR_IOS_INTERSTITIAL_AD_UNIT_ID";
};

/// How the simulated network answers requests of one ad kind. Rates are probabilities 0..1.
struct AdUnitSimulation {
    float failureRate = 0.0f;           ///< a load fails with a network error
    float fillRate = 1.0f;              ///< of the loads that reach the network, the share filled
    float loadLatency = 0.5f;           ///< seconds of real time from request to answer
    float showFailureRate = 0.0f;       ///< a show of a loaded ad fails to display
    double revenuePerImpression = 0.0;  ///< dollars
};

/// The desktop ad simulator. Its dice are seeded from the run's seed, so a headless run with
/// the same seed, input and settings shows the same ads.
struct AdSimulatorSettings {
    std::string networkName = "SimulatedNetwork";
    float initLatency = 0.25f;  ///< seconds of real time until the SDK reports initialised
    AdUnitSimulation banner{.revenuePerImpression = 0.0005};
    AdUnitSimulation interstitial{.revenuePerImpression = 0.01};
    AdUnitSimulation rewarded{.revenuePerImpression = 0.02};
    /// A shown banner loads a new ad (one more impression) this often, seconds of real time.
    float bannerRefreshSeconds = 30.0f;
    /// Headless (and scripted window runs) nobody closes an ad: a simulated viewer does.
    /// It closes an interstitial after this many seconds of real time.
    float interstitialViewSeconds = 5.0f;
    /// A rewarded ad plays this long before it grants its reward.
    float rewardedLengthSeconds = 15.0f;
    /// The simulated viewer's chance of watching a rewarded ad to the end; otherwise it closes
    /// the ad half-way, without reward.
    float rewardedWatchRate = 1.0f;
    std::string rewardLabel = "Diamonds";
    int rewardAmount = 20;
    std::string countryCode = "US";
};

/// Everything content/config/ads.json holds.
struct AdsConfig {
    AdBuildSettings build;
    AdSimulatorSettings simulator;
    /// The desktop tracking-consent prompt's answer: 0 not determined, 1 restricted, 2 denied,
    /// 3 authorised.
    int trackingConsentAnswer = 3;
};

/// Parses `text` over the values already in `config`; keys left out keep them. False with the
/// file and JSON pointer of the first fault in `error`; `config` is then unchanged.
bool ParseAdsConfig(std::string_view text, std::string_view file, AdsConfig& config,
                    LoadError& error);
bool LoadAdsConfig(const std::filesystem::path& file, AdsConfig& config, LoadError& error);

}  // namespace engine
