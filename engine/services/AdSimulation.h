// Wobble engine — the simulated ad network behind the desktop ad back ends.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AdReport.h"
#include "engine/services/AdSettings.h"
#include "engine/services/DeferredCalls.h"

namespace engine {

/// Answers ad requests by the configured rates after the configured latencies, keeps what is on
/// screen (banner strips, at most one full-screen ad) and counts everything in its report. Time
/// is real time, advanced by the host once per frame: a network answers while the game is
/// paused, and a shown ad pauses the game, not itself. The dice are one seeded source, so the
/// same seed and the same requests give the same answers.
///
/// Both desktop back ends (the mediation SDK and the direct network) share one simulation, so
/// the screen has one owner and one report counts both.
class AdSimulation final : public TimedService {
public:
    AdSimulation(AdSimulatorSettings settings, std::uint64_t seed);

    const AdSimulatorSettings& Settings() const { return _settings; }
    AdReport& Report() { return _report; }
    const AdReport& Report() const { return _report; }

    /// Runs `action` once `seconds` of real time have passed (0: at the next Advance).
    void After(float seconds, std::function<void()> action);
    /// Advances real time: due actions run in the order they fell due, then the screen ages.
    void Advance(float realSeconds) override;
    double Now() const { return _calls.Now(); }

    struct LoadAnswer {
        bool filled = false;
        AdError error;  ///< when not filled
    };
    /// Rolls the answer to one load request and counts it; `retry` when the unit's previous
    /// load failed.
    LoadAnswer AnswerLoad(AdKind kind, bool retry);
    /// Rolls whether a show of a loaded ad fails to display (and counts a failure).
    bool ShowFails(AdKind kind);
    /// Counts one impression and returns its revenue.
    double Impression(AdKind kind);

    // The screen ---------------------------------------------------------------------------------

    struct BannerStrip {
        std::string adUnitId;
        BannerPosition position = BannerPosition::BottomCenter;
        Color background{0.0f, 0.0f, 0.0f, 0.0f};
        std::string networkName;  ///< empty while no ad has filled it
    };
    /// Banners the player can see, in the order they were shown.
    const std::vector<BannerStrip>& VisibleBanners() const { return _banners; }
    void SetBannerVisible(const BannerStrip& banner, bool visible);
    /// The player pressed the banner of `adUnitId`; the back end that shows it raises its click.
    void ClickBanner(const std::string& adUnitId) { OnBannerClicked.Raise(adUnitId); }
    SdkEvent<std::string> OnBannerClicked;

    struct FullscreenAd {
        AdKind kind = AdKind::Interstitial;
        std::string adUnitId;
        std::string networkName;
        float elapsed = 0.0f;  ///< seconds on screen
        float length = 0.0f;   ///< rewarded: seconds until the reward; interstitial: 0
        bool rewardGranted = false;
        /// Rewarded: seconds left until the reward, never below 0.
        float Remaining() const { return length > elapsed ? length - elapsed : 0.0f; }
    };
    /// Puts an ad on the screen. `onReward` runs once when a rewarded ad has played its length;
    /// `onClosed` when the ad leaves the screen. Refused (false) while another ad is shown.
    bool Present(FullscreenAd ad, std::function<void()> onReward, std::function<void()> onClosed);
    const FullscreenAd* Showing() const { return _showing ? &*_showing : nullptr; }
    /// The player closes the full-screen ad (its close button, Esc, back). A rewarded ad closed
    /// before its countdown ends grants nothing.
    void Close();

    /// Headless, and in scripted window runs, a simulated viewer closes ads: interstitials after
    /// `interstitialViewSeconds`, rewarded ads at the end or, failing the watch-rate roll,
    /// half-way. In a played window the player closes them.
    void SetAutomaticViewer(bool on) { _automaticViewer = on; }
    bool AutomaticViewer() const { return _automaticViewer; }

private:
    void AgeScreen(float realSeconds);
    bool Roll(float probability);

    AdSimulatorSettings _settings;
    Random _random;
    AdReport _report;
    DeferredCalls _calls;

    std::vector<BannerStrip> _banners;
    std::optional<FullscreenAd> _showing;
    std::function<void()> _onReward;
    std::function<void()> _onClosed;
    float _viewerClosesAt = 0.0f;
    bool _automaticViewer = true;
};

}  // namespace engine
