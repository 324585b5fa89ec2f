// Wobble engine — the ad-mediation service: banners, interstitials and rewarded ads.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/services/SdkEvent.h"

namespace engine {

/// What an SDK tells about an ad it loaded, showed or was paid for.
struct AdInfo {
    std::string adUnitId;
    std::string networkName;  ///< the network that filled the request
    double revenue = 0.0;     ///< of this impression, in dollars; 0 until one is paid
};

/// Why a load or a show failed.
struct AdError {
    int code = 0;
    std::string message;
};

/// What a rewarded ad grants when it is watched to the end.
struct AdReward {
    std::string label;
    int amount = 0;
};

/// The SDK's report of its initialisation: its own status values, no network names.
struct AdSdkConfiguration {
    bool isSuccessfullyInitialized = false;
    std::string sdkVersion;
    std::string countryCode;        ///< two letters, upper case
    std::string appTrackingStatus;  ///< "Authorized", "Denied", ..., "Unavailable"
    bool isTestModeEnabled = false;
};

enum class BannerPosition : int { TopCenter, Centered, BottomCenter };

/// Handlers of one ad unit kind. Each event passes the ad unit id first.
struct BannerAdEvents {
    SdkEvent<std::string, AdInfo> OnAdLoaded;
    SdkEvent<std::string, AdError> OnAdLoadFailed;
    SdkEvent<std::string, AdInfo> OnAdClicked;
    SdkEvent<std::string, AdInfo> OnAdRevenuePaid;
    SdkEvent<std::string, AdInfo> OnAdExpanded;
    SdkEvent<std::string, AdInfo> OnAdCollapsed;
};

struct FullscreenAdEvents {
    SdkEvent<std::string, AdInfo> OnAdLoaded;
    SdkEvent<std::string, AdError> OnAdLoadFailed;
    SdkEvent<std::string, AdInfo> OnAdDisplayed;
    SdkEvent<std::string, AdInfo> OnAdClicked;
    SdkEvent<std::string, AdInfo> OnAdHidden;
    SdkEvent<std::string, AdError, AdInfo> OnAdDisplayFailed;
    SdkEvent<std::string, AdInfo> OnAdRevenuePaid;
};

struct RewardedAdEvents : FullscreenAdEvents {
    SdkEvent<std::string, AdReward, AdInfo> OnAdReceivedReward;
};

/// Reached through Services::Get<AdMediation>(). Every call returns at once; what it leads to
/// arrives later as events, on the main thread, never from inside the call. Loading an ad unit
/// that is already loading or loaded does nothing. The SDK reads its key from its own
/// configuration: the game never hands it over.
class AdMediation {
public:
    virtual ~AdMediation() = default;

    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;
    /// Opens the SDK's screen that lists the networks and their state.
    virtual void ShowMediationDebugger() = 0;

    /// Creates the banner of `adUnitId` (hidden) and starts loading it; a second create of the
    /// same unit loads it again.
    virtual void CreateBanner(std::string_view adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(std::string_view adUnitId, Color color) = 0;
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    virtual void HideBanner(std::string_view adUnitId) = 0;

    virtual void LoadInterstitial(std::string_view adUnitId) = 0;
    virtual bool IsInterstitialReady(std::string_view adUnitId) const = 0;
    virtual void ShowInterstitial(std::string_view adUnitId) = 0;

    virtual void LoadRewardedAd(std::string_view adUnitId) = 0;
    virtual bool IsRewardedAdReady(std::string_view adUnitId) const = 0;
    virtual void ShowRewardedAd(std::string_view adUnitId) = 0;

    SdkEvent<AdSdkConfiguration> OnSdkInitialized;
    BannerAdEvents Banner;
    FullscreenAdEvents Interstitial;
    RewardedAdEvents Rewarded;
};

}  // namespace engine
