// Wobble engine — an ad-mediation service for tests: records calls, answers from a script.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/services/AdMediation.h"
#include "engine/services/AdReport.h"

namespace engine {

/// Every call is recorded (with the time of the test's clock, when one is set). Loads wait
/// until `Deliver`, which answers each pending load with the next scripted answer of its kind
/// (or the default answer; with neither, the load stays pending). Shows consume readiness and
/// raise nothing: the test raises the hidden, reward or display-failed event it wants, through
/// the helpers or the public events.
class TestAdMediation final : public AdMediation {
public:
    static constexpr const char* NETWORK = "TestNetwork";

    struct Call {
        std::string operation;  ///< "InitializeSdk", "CreateBanner", "LoadInterstitial", ...
        std::string adUnitId;   ///< empty for calls without one
        double time = 0.0;
    };
    struct LoadAnswer {
        bool filled = true;
        std::string error;
        static LoadAnswer Fill() { return {true, {}}; }
        static LoadAnswer Fail(std::string message) { return {false, std::move(message)}; }
    };

    void SetClock(std::function<double()> clock) { _clock = std::move(clock); }

    // AdMediation ------------------------------------------------------------------------------
    void InitializeSdk() override { Record("InitializeSdk"); }
    bool IsInitialized() const override { return _initialized; }
    void ShowMediationDebugger() override { Record("ShowMediationDebugger"); }
    void CreateBanner(std::string_view adUnitId, BannerPosition position) override {
        Record("CreateBanner", adUnitId);
        bannerPosition = position;
    }
    void SetBannerBackgroundColor(std::string_view adUnitId, Color color) override {
        Record("SetBannerBackgroundColor", adUnitId);
        bannerBackground = color;
    }
    void ShowBanner(std::string_view adUnitId) override { Record("ShowBanner", adUnitId); }
    void HideBanner(std::string_view adUnitId) override { Record("HideBanner", adUnitId); }
    void LoadInterstitial(std::string_view adUnitId) override {
        Record("LoadInterstitial", adUnitId);
        _pending.emplace_back(AdKind::Interstitial, std::string(adUnitId));
    }
    bool IsInterstitialReady(std::string_view adUnitId) const override {
        return IsReady(AdKind::Interstitial, adUnitId);
    }
    void ShowInterstitial(std::string_view adUnitId) override {
        Record("ShowInterstitial", adUnitId);
        SetReady(AdKind::Interstitial, adUnitId, false);
    }
    void LoadRewardedAd(std::string_view adUnitId) override {
        Record("LoadRewardedAd", adUnitId);
        _pending.emplace_back(AdKind::Rewarded, std::string(adUnitId));
    }
    bool IsRewardedAdReady(std::string_view adUnitId) const override {
        return IsReady(AdKind::Rewarded, adUnitId);
    }
    void ShowRewardedAd(std::string_view adUnitId) override {
        Record("ShowRewardedAd", adUnitId);
        SetReady(AdKind::Rewarded, adUnitId, false);
    }

    // Scripting --------------------------------------------------------------------------------
    /// Answers for the next loads of `kind`, in order; appended to any not yet used.
    void ScriptLoads(AdKind kind, std::vector<LoadAnswer> answers) {
        auto& queue = _script[Index(kind)];
        queue.insert(queue.end(), answers.begin(), answers.end());
    }
    /// The answer for loads of `kind` once its script has run out; none keeps them pending.
    void SetDefaultAnswer(AdKind kind, std::optional<LoadAnswer> answer) {
        _default[Index(kind)] = std::move(answer);
    }
    /// Answers the pending loads that have an answer, raising loaded or load-failed; returns
    /// how many it answered.
    int Deliver();
    /// Raises the initialised event (and marks the SDK initialised).
    void CompleteInitialization(AdSdkConfiguration report = DefaultReport());
    static AdSdkConfiguration DefaultReport();

    void SetReady(AdKind kind, std::string_view adUnitId, bool ready);
    bool IsReady(AdKind kind, std::string_view adUnitId) const;
    static AdInfo Info(std::string_view adUnitId, double revenue = 0.0) {
        return {std::string(adUnitId), NETWORK, revenue};
    }

    /// Raises the hidden event of `kind` for `adUnitId`.
    void RaiseHidden(AdKind kind, std::string_view adUnitId);
    void RaiseDisplayFailed(AdKind kind, std::string_view adUnitId, std::string message);
    void RaiseReward(std::string_view adUnitId, AdReward reward = {"Diamonds", 20});

    // Reading ----------------------------------------------------------------------------------
    const std::vector<Call>& Calls() const { return _calls; }
    int CallCount(std::string_view operation) const;
    /// Times of the calls of `operation`, in order.
    std::vector<double> CallTimes(std::string_view operation) const;
    std::size_t PendingLoads() const { return _pending.size(); }
    void ClearCalls() { _calls.clear(); }
    /// Handlers registered with all events of the SDK together.
    std::size_t HandlerCount() const;

    BannerPosition bannerPosition = BannerPosition::TopCenter;
    Color bannerBackground{1.0f, 1.0f, 1.0f, 1.0f};

private:
    static int Index(AdKind kind) { return static_cast<int>(kind); }
    void Record(std::string operation, std::string_view adUnitId = {}) {
        _calls.push_back({std::move(operation), std::string(adUnitId), _clock ? _clock() : 0.0});
    }
    FullscreenAdEvents& EventsOf(AdKind kind) {
        return kind == AdKind::Rewarded ? static_cast<FullscreenAdEvents&>(Rewarded) : Interstitial;
    }

    std::vector<Call> _calls;
    std::function<double()> _clock;
    std::deque<std::pair<AdKind, std::string>> _pending;
    std::deque<LoadAnswer> _script[3];
    std::optional<LoadAnswer> _default[3];
    std::set<std::pair<int, std::string>> _ready;
    bool _initialized = false;
};

}  // namespace engine
