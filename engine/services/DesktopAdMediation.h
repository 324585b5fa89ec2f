// Wobble engine — the ad-mediation service on a desktop: a simulated network.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/services/AdMediation.h"
#include "engine/services/AdSimulation.h"
#include "engine/services/DeferredCalls.h"
#include "engine/services/TrackingConsent.h"

namespace engine {

/// Serves the mediation interface from an AdSimulation: loads are answered after the network's
/// latency by its fill and failure rates, shows put a placeholder on the simulation's screen,
/// every impression pays the configured revenue. Events are raised from the simulation's
/// Advance, never from inside a call. The mediation debugger is a log line per ad kind.
class DesktopAdMediation final : public AdMediation {
public:
    explicit DesktopAdMediation(AdSimulation& simulation);
    ~DesktopAdMediation() override;
    DesktopAdMediation(const DesktopAdMediation&) = delete;
    DesktopAdMediation& operator=(const DesktopAdMediation&) = delete;

    void InitializeSdk() override;
    bool IsInitialized() const override { return _initialized; }
    void ShowMediationDebugger() override;

    void CreateBanner(std::string_view adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(std::string_view adUnitId, Color color) override;
    void ShowBanner(std::string_view adUnitId) override;
    void HideBanner(std::string_view adUnitId) override;

    void LoadInterstitial(std::string_view adUnitId) override;
    bool IsInterstitialReady(std::string_view adUnitId) const override;
    void ShowInterstitial(std::string_view adUnitId) override;

    void LoadRewardedAd(std::string_view adUnitId) override;
    bool IsRewardedAdReady(std::string_view adUnitId) const override;
    void ShowRewardedAd(std::string_view adUnitId) override;

    /// Where the initialisation report's tracking status comes from; without one (off iOS) it
    /// reads "Unavailable".
    void SetTrackingConsent(const TrackingConsent* consent) { _consent = consent; }

private:
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct Unit {
        UnitState state = UnitState::Idle;
        bool lastLoadFailed = false;
    };
    struct BannerSlot {
        AdSimulation::BannerStrip strip;
        bool visible = false;
        bool loading = false;
        bool filled = false;
        bool lastLoadFailed = false;
        bool impressionPaid = false;  ///< for the ad now in the strip
        double nextRefresh = 0.0;
        std::uint64_t generation = 0;  ///< bumps on every create, voids older answers
    };

    void LoadFullscreen(AdKind kind, std::string_view adUnitId);
    void ShowFullscreen(AdKind kind, std::string_view adUnitId);
    void LoadBanner(const std::string& adUnitId);
    void PayBannerImpression(BannerSlot& banner);
    void ScheduleBannerRefresh(const std::string& adUnitId);
    FullscreenAdEvents& EventsOf(AdKind kind);
    std::map<std::string, Unit>& UnitsOf(AdKind kind);
    const std::map<std::string, Unit>& UnitsOf(AdKind kind) const;
    AdInfo InfoFor(const std::string& adUnitId) const;
    /// `action` after `seconds` on the simulation, skipped if this service is gone by then.
    void After(float seconds, std::function<void()> action);

    AdSimulation& _sim;
    SdkEvent<std::string>::Token _clickToken = 0;
    bool _initialized = false;
    bool _initializing = false;
    const TrackingConsent* _consent = nullptr;
    std::map<std::string, Unit> _interstitials;
    std::map<std::string, Unit> _rewarded;
    std::map<std::string, BannerSlot> _banners;
    CallGuard _guard;  ///< answers still pending on the simulation when this goes do nothing
};

}  // namespace engine
