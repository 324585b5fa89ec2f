// Wobble engine — the direct ad-network service: one network's banner and interstitial objects.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/services/AdMediation.h"
#include "engine/services/SdkEvent.h"

namespace engine {

/// A banner of the network. Created hidden-or-shown by the network's rules, loaded with LoadAd.
class AdNetworkBanner {
public:
    virtual ~AdNetworkBanner() = default;

    virtual void LoadAd() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Removes the banner from the screen for good; no event follows.
    virtual void Destroy() = 0;

    SdkEvent<> OnBannerAdLoaded;
    SdkEvent<AdError> OnBannerAdLoadFailed;
    SdkEvent<> OnAdClicked;
    SdkEvent<> OnAdImpressionRecorded;
};

/// A loaded interstitial of the network; it can be shown once.
class AdNetworkInterstitial {
public:
    virtual ~AdNetworkInterstitial() = default;

    virtual bool CanShowAd() const = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<AdError> OnAdFullScreenContentFailed;
    SdkEvent<> OnAdClicked;
    SdkEvent<> OnAdImpressionRecorded;
};

/// Reached through Services::Get<AdNetwork>(). Answers arrive later, on the main thread.
class AdNetwork {
public:
    using LoadCallback =
        std::function<void(std::unique_ptr<AdNetworkInterstitial> ad, const AdError* error)>;

    virtual ~AdNetwork() = default;

    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual std::unique_ptr<AdNetworkBanner> CreateBanner(std::string_view adUnitId,
                                                          BannerPosition position) = 0;
    /// Answers with the loaded ad, or with null and the error.
    virtual void LoadInterstitial(std::string_view adUnitId, LoadCallback onLoaded) = 0;
};

}  // namespace engine
