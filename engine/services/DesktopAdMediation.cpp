// Wobble engine — the ad-mediation service on a desktop: a simulated network.
#include "engine/services/DesktopAdMediation.h"

#include "engine/core/Log.h"
#include "engine/core/TextFormat.h"

namespace engine {

namespace {

// Answers ad requests from a simulated network. Most public calls only change a slot in
// `_banners`, `_interstitials` or `_rewarded` and queue the rest through After, so results arrive
// later as events. A banner goes from create to load, fill, one paid impression and a timed
// refresh that loads again. A full-screen unit goes Idle, Loading, Ready, Showing and back to
// Idle, and falls back to Idle when a load or a show fails. Delayed answers look their slot up
// again by id, because its state may have changed while they waited.
constexpr const char* kSdkVersion = "1.0.0-simulated";

}  // namespace

DesktopAdMediation::DesktopAdMediation(AdSimulation& simulation) : _sim(simulation) {
    // The strip can be on screen before an ad has filled it, since ShowBanner doesn't wait for a
    // load. A click counts only when the banner is both visible and filled.
    _clickToken = _sim.OnBannerClicked.Add([this](const std::string& adUnitId) {
        auto it = _banners.find(adUnitId);
        if (it != _banners.end() && it->second.visible && it->second.filled)
            Banner.OnAdClicked.Raise(adUnitId, InfoFor(adUnitId));
    });
}

DesktopAdMediation::~DesktopAdMediation() {
    // This handler captures `this` and isn't wrapped by `_guard`, so it has to be removed by hand
    // while the simulation lives on.
    _sim.OnBannerClicked.Remove(_clickToken);
}

void DesktopAdMediation::After(float seconds, std::function<void()> action) {
    // Every delayed call of this class goes through here, which is what lets the lambdas capture a
    // bare `this`.
    _sim.After(seconds, _guard.Guard(std::move(action)));
}

AdInfo DesktopAdMediation::InfoFor(const std::string& adUnitId) const {
    // Revenue starts at zero; the places that raise OnAdRevenuePaid fill it in on their own copy.
    return {adUnitId, _sim.Settings().networkName, 0.0};
}

void DesktopAdMediation::InitializeSdk() {
    // A second call is ignored both while the first is waiting and after it has finished, so
    // OnSdkInitialized is raised once.
    if (_initialized || _initializing) return;
    _initializing = true;
    After(_sim.Settings().initLatency, [this] {
        _initializing = false;
        // Set before the event, so a handler that asks IsInitialized already gets true.
        _initialized = true;
        AdSdkConfiguration report;
        report.isSuccessfullyInitialized = true;
        report.sdkVersion = kSdkVersion;
        report.countryCode = _sim.Settings().countryCode;
        // Read when the answer arrives, not when InitializeSdk was called, so a consent status
        // that changes during the latency is still reported.
        report.appTrackingStatus =
            _consent ? TrackingStatusName(_consent->Status()) : "Unavailable";
        report.isTestModeEnabled = true;
        OnSdkInitialized.Raise(report);
    });
}

void DesktopAdMediation::ShowMediationDebugger() {
    const AdSimulatorSettings& s = _sim.Settings();
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
        const AdUnitSimulation& unit = kind == AdKind::Banner         ? s.banner
                                       : kind == AdKind::Interstitial ? s.interstitial
                                                                      : s.rewarded;
        Log::Info(
            Format("Mediation debugger: {0} {1}: fill rate {2}, failure rate {3}, "
                   "latency {4}s, show failure rate {5}",
                   s.networkName, AdKindWord(kind), unit.fillRate, unit.failureRate,
                   unit.loadLatency, unit.showFailureRate));
    }
}

// Banners -----------------------------------------------------------------------------------------

void DesktopAdMediation::CreateBanner(std::string_view adUnitId, BannerPosition position) {
    const std::string id(adUnitId);
    BannerSlot& banner = _banners[id];
    banner.strip.adUnitId = id;
    banner.strip.position = position;
    // Voids answers still on their way for this id. Creating a banner twice in a row gives
    // generations 1 and 2; the first load comes back carrying 1, finds 2 and is dropped.
    ++banner.generation;
    LoadBanner(id);
}

void DesktopAdMediation::LoadBanner(const std::string& adUnitId) {
    BannerSlot& banner = _banners[adUnitId];
    banner.loading = true;
    // Copied into the lambda by value: the answer compares the generation it was asked under with
    // the one the slot has by then.
    const std::uint64_t generation = banner.generation;
    After(_sim.Settings().banner.loadLatency, [this, adUnitId, generation] {
        auto it = _banners.find(adUnitId);
        if (it == _banners.end() || it->second.generation != generation) return;
        BannerSlot& b = it->second;
        b.loading = false;
        const AdSimulation::LoadAnswer answer = _sim.AnswerLoad(AdKind::Banner, b.lastLoadFailed);
        // Remembered per banner because the next AnswerLoad takes it as input.
        b.lastLoadFailed = !answer.filled;
        if (!answer.filled) {
            Banner.OnAdLoadFailed.Raise(adUnitId, answer.error);
            return;
        }
        b.filled = true;
        // Each fill is a new ad, so it may earn one impression of its own, a refresh included.
        b.impressionPaid = false;
        b.strip.networkName = _sim.Settings().networkName;
        // A strip already on screen is sent again, since the network name in it has just been set.
        if (b.visible) _sim.SetBannerVisible(b.strip, true);
        Banner.OnAdLoaded.Raise(adUnitId, InfoFor(adUnitId));
        // The handler may have hidden or re-created the banner.
        it = _banners.find(adUnitId);
        if (it != _banners.end() && it->second.visible && it->second.filled)
            PayBannerImpression(it->second);
    });
}

void DesktopAdMediation::PayBannerImpression(BannerSlot& banner) {
    // One ad pays once, though two paths lead here. If an OnAdLoaded handler calls ShowBanner,
    // that queues a payment, LoadBanner then pays at once, and the queued call stops at this line.
    if (banner.impressionPaid) return;
    banner.impressionPaid = true;
    AdInfo info = InfoFor(banner.strip.adUnitId);
    info.revenue = _sim.Impression(AdKind::Banner);
    // Scheduled before the event, so the refresh carries the generation of the ad just paid. A
    // handler that re-creates the banner thereby cancels it.
    ScheduleBannerRefresh(banner.strip.adUnitId);
    Banner.OnAdRevenuePaid.Raise(info.adUnitId, info);
}

void DesktopAdMediation::ScheduleBannerRefresh(const std::string& adUnitId) {
    const std::uint64_t generation = _banners[adUnitId].generation;
    After(_sim.Settings().bannerRefreshSeconds, [this, adUnitId, generation] {
        auto it = _banners.find(adUnitId);
        if (it == _banners.end() || it->second.generation != generation) return;
        // A hidden banner isn't refreshed, and a load already under way isn't doubled.
        if (it->second.visible && !it->second.loading) LoadBanner(adUnitId);
    });
}

void DesktopAdMediation::SetBannerBackgroundColor(std::string_view adUnitId, Color color) {
    auto it = _banners.find(std::string(adUnitId));
    if (it == _banners.end()) return;
    it->second.strip.background = color;
    // The simulation is given the strip again so that the new colour reaches a banner already on
    // screen.
    if (it->second.visible) _sim.SetBannerVisible(it->second.strip, true);
}

void DesktopAdMediation::ShowBanner(std::string_view adUnitId) {
    auto it = _banners.find(std::string(adUnitId));
    if (it == _banners.end()) return;
    BannerSlot& banner = it->second;
    banner.visible = true;
    _sim.SetBannerVisible(banner.strip, true);
    // Covers an ad that was filled while hidden. The payment is queued rather than made here, so
    // no event is raised inside the caller's ShowBanner.
    if (banner.filled && !banner.impressionPaid) {
        const std::string id = banner.strip.adUnitId;
        After(0.0f, [this, id] {
            // The banner may have been hidden between the call and this moment; then nothing is
            // paid.
            auto found = _banners.find(id);
            if (found != _banners.end() && found->second.visible && found->second.filled)
                PayBannerImpression(found->second);
        });
    }
}

void DesktopAdMediation::HideBanner(std::string_view adUnitId) {
    auto it = _banners.find(std::string(adUnitId));
    if (it == _banners.end()) return;
    // The ad and its `impressionPaid` flag stay in the slot, so hiding and showing the same ad
    // again doesn't pay twice.
    it->second.visible = false;
    _sim.SetBannerVisible(it->second.strip, false);
}

// Interstitials and rewarded ads ------------------------------------------------------------------

FullscreenAdEvents& DesktopAdMediation::EventsOf(AdKind kind) {
    // Any kind other than Rewarded maps to the interstitial side, here and in both UnitsOf
    // overloads; a new full-screen kind would need its own branch in all three.
    return kind == AdKind::Rewarded ? static_cast<FullscreenAdEvents&>(Rewarded) : Interstitial;
}

std::map<std::string, DesktopAdMediation::Unit>& DesktopAdMediation::UnitsOf(AdKind kind) {
    return kind == AdKind::Rewarded ? _rewarded : _interstitials;
}

const std::map<std::string, DesktopAdMediation::Unit>& DesktopAdMediation::UnitsOf(
    AdKind kind) const {
    return kind == AdKind::Rewarded ? _rewarded : _interstitials;
}

void DesktopAdMediation::LoadInterstitial(std::string_view adUnitId) {
    LoadFullscreen(AdKind::Interstitial, adUnitId);
}
void DesktopAdMediation::LoadRewardedAd(std::string_view adUnitId) {
    LoadFullscreen(AdKind::Rewarded, adUnitId);
}
void DesktopAdMediation::ShowInterstitial(std::string_view adUnitId) {
    ShowFullscreen(AdKind::Interstitial, adUnitId);
}
void DesktopAdMediation::ShowRewardedAd(std::string_view adUnitId) {
    ShowFullscreen(AdKind::Rewarded, adUnitId);
}

bool DesktopAdMediation::IsInterstitialReady(std::string_view adUnitId) const {
    const auto& units = UnitsOf(AdKind::Interstitial);
    // A find rather than an index, so asking about an unknown id adds no entry and simply gives
    // false.
    auto it = units.find(std::string(adUnitId));
    return it != units.end() && it->second.state == UnitState::Ready;
}

bool DesktopAdMediation::IsRewardedAdReady(std::string_view adUnitId) const {
    const auto& units = UnitsOf(AdKind::Rewarded);
    auto it = units.find(std::string(adUnitId));
    return it != units.end() && it->second.state == UnitState::Ready;
}

void DesktopAdMediation::LoadFullscreen(AdKind kind, std::string_view adUnitId) {
    const std::string id(adUnitId);
    Unit& unit = UnitsOf(kind)[id];
    // Only an Idle unit starts a load. Repeated calls while it is loading, ready or on screen do
    // nothing, so a unit has at most one answer pending.
    if (unit.state != UnitState::Idle) return;
    unit.state = UnitState::Loading;
    const float latency = kind == AdKind::Rewarded ? _sim.Settings().rewarded.loadLatency
                                                   : _sim.Settings().interstitial.loadLatency;
    After(latency, [this, kind, id] {
        Unit& u = UnitsOf(kind)[id];
        if (u.state != UnitState::Loading) return;
        const AdSimulation::LoadAnswer answer = _sim.AnswerLoad(kind, u.lastLoadFailed);
        u.lastLoadFailed = !answer.filled;
        // The state changes before the event, so a handler can show the ad straight away, or ask
        // for another load after a failure.
        u.state = answer.filled ? UnitState::Ready : UnitState::Idle;
        if (answer.filled)
            EventsOf(kind).OnAdLoaded.Raise(id, InfoFor(id));
        else
            EventsOf(kind).OnAdLoadFailed.Raise(id, answer.error);
    });
}

void DesktopAdMediation::ShowFullscreen(AdKind kind, std::string_view adUnitId) {
    const std::string id(adUnitId);
    Unit& unit = UnitsOf(kind)[id];
    const AdInfo info = InfoFor(id);
    // An ad refused because another is on screen stays Ready and can be shown later. A unit that
    // isn't Ready gets -24 even when the screen is also taken; an id never loaded gets a fresh
    // Idle entry here and ends the same way.
    if (unit.state != UnitState::Ready || _sim.Showing() != nullptr) {
        const AdError error = unit.state == UnitState::Ready
                                  ? AdError{-23, "Another ad is already being shown"}
                                  : AdError{-24, "No ad is ready to be shown"};
        ++_sim.Report().Of(kind).showFailures;
        After(0.0f, [this, kind, id, error, info] {
            EventsOf(kind).OnAdDisplayFailed.Raise(id, error, info);
        });
        return;
    }
    if (_sim.ShowFails(kind)) {
        unit.state = UnitState::Idle;  // the ad is used up either way
        After(0.0f, [this, kind, id, info] {
            EventsOf(kind).OnAdDisplayFailed.Raise(id, AdError{-4205, "The ad failed to display"},
                                                   info);
        });
        return;
    }
    // From here until onClosed runs the unit accepts neither a load nor another show.
    unit.state = UnitState::Showing;
    AdSimulation::FullscreenAd ad;
    ad.kind = kind;
    ad.adUnitId = id;
    ad.networkName = info.networkName;
    auto onReward = [this, id, info] {
        const AdSimulatorSettings& s = _sim.Settings();
        Rewarded.OnAdReceivedReward.Raise(id, AdReward{s.rewardLabel, s.rewardAmount}, info);
    };
    auto onClosed = [this, kind, id, info] {
        // Idle before OnAdHidden, so a handler can load the next ad at once; LoadFullscreen would
        // ignore the call in any other state.
        UnitsOf(kind)[id].state = UnitState::Idle;
        EventsOf(kind).OnAdHidden.Raise(id, info);
    };
    // These callbacks go to the simulation directly and not through After, so they need the guard
    // themselves. An interstitial passes an empty reward callback.
    _sim.Present(
        std::move(ad),
        kind == AdKind::Rewarded ? _guard.Guard(std::move(onReward)) : std::function<void()>(),
        _guard.Guard(std::move(onClosed)));
    // Queued so that ShowFullscreen returns first; listeners then get the display event before the
    // revenue event.
    After(0.0f, [this, kind, id, info] {
        EventsOf(kind).OnAdDisplayed.Raise(id, info);
        AdInfo paid = info;
        paid.revenue = _sim.Impression(kind);
        EventsOf(kind).OnAdRevenuePaid.Raise(id, paid);
    });
}

}  // namespace engine
