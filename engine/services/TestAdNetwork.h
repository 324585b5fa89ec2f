// Wobble engine — a direct ad-network service for tests: records calls, answers when told.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/AdNetwork.h"

namespace engine {

/// Banners and interstitials that record what is asked of them. Loads wait until the test
/// answers them with `AnswerLoad`.
class TestAdNetwork final : public AdNetwork {
public:
    class Banner final : public AdNetworkBanner {
    public:
        void LoadAd() override { ++loads; }
        void Show() override { visible = true; }
        void Hide() override { visible = false; }
        void Destroy() override { destroyed = true; }
        int loads = 0;
        bool visible = true;
        bool destroyed = false;
    };
    class Interstitial final : public AdNetworkInterstitial {
    public:
        bool CanShowAd() const override { return !destroyed && shows == 0; }
        void Show() override { ++shows; }
        void Destroy() override { destroyed = true; }
        int shows = 0;
        bool destroyed = false;
    };

    void Initialize(std::function<void()> onComplete) override {
        ++initializeCalls;
        _onInit = std::move(onComplete);
    }
    std::unique_ptr<AdNetworkBanner> CreateBanner(std::string_view adUnitId,
                                                  BannerPosition /*position*/) override {
        bannerUnits.emplace_back(adUnitId);
        return std::make_unique<Banner>();
    }
    void LoadInterstitial(std::string_view adUnitId, LoadCallback onLoaded) override {
        interstitialUnits.emplace_back(adUnitId);
        _loads.push_back(std::move(onLoaded));
    }

    void CompleteInitialize() {
        if (auto done = std::move(_onInit)) done();
    }
    /// Answers the oldest pending load with an ad (or with `error`); false when none waits.
    bool AnswerLoad(const AdError* error = nullptr) {
        if (_loads.empty()) return false;
        LoadCallback done = std::move(_loads.front());
        _loads.erase(_loads.begin());
        done(error ? nullptr : std::make_unique<Interstitial>(), error);
        return true;
    }

    int initializeCalls = 0;
    std::vector<std::string> bannerUnits;
    std::vector<std::string> interstitialUnits;

private:
    std::function<void()> _onInit;
    std::vector<LoadCallback> _loads;
};

}  // namespace engine
