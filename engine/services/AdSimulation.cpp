// Wobble engine — the simulated ad network behind the desktop ad back ends.
#include "engine/services/AdSimulation.h"

#include <algorithm>
#include <utility>

#include "engine/core/TextFormat.h"
#include "engine/core/Trace.h"

namespace engine {

AdSimulation::AdSimulation(AdSimulatorSettings settings, std::uint64_t seed)
    : _settings(std::move(settings)), _random(seed) {}

// The action is queued as given. One that reaches into a back end which may be destroyed first
// should be wrapped with CallGuard by the caller.
void AdSimulation::After(float seconds, std::function<void()> action) {
    _calls.Post(seconds, std::move(action));
}

void AdSimulation::Advance(float realSeconds) {
    // Due calls run before the screen ages, so an ad presented by one of them is aged by this
    // whole step: with a step of 0.1 it already has 0.1 seconds elapsed when Advance returns.
    _calls.Advance(realSeconds);
    AgeScreen(realSeconds);
}

bool AdSimulation::Roll(float probability) {
    // Certain outcomes draw no random number. Raising a rate from 0 to 0.1 therefore adds a draw
    // and shifts the later rolls of a run with the same seed.
    if (probability <= 0.0f) return false;
    if (probability >= 1.0f) return true;
    return _random.Value() < probability;
}

namespace {

const AdUnitSimulation& UnitOf(const AdSimulatorSettings& settings, AdKind kind) {
    switch (kind) {
        case AdKind::Banner:
            return settings.banner;
        case AdKind::Interstitial:
            return settings.interstitial;
        case AdKind::Rewarded:
            return settings.rewarded;
    }
    return settings.banner;
}

}  // namespace

// The answer is decided and counted at once; no latency is applied here. Each request ends as
// exactly one of load error, no fill or fill, so those three counts add up to the requests.
AdSimulation::LoadAnswer AdSimulation::AnswerLoad(AdKind kind, bool retry) {
    const AdUnitSimulation& unit = UnitOf(_settings, kind);
    AdKindCounts& counts = _report.Of(kind);
    ++counts.requests;
    if (retry) ++counts.retries;
    LoadAnswer answer{true, {}};
    if (Roll(unit.failureRate)) {
        ++counts.loadErrors;
        answer = {false, {-1009, "Network error: the simulated network did not answer"}};
    } else if (!Roll(unit.fillRate)) {
        ++counts.noFills;
        answer = {false, {204, "No fill"}};
    } else {
        ++counts.fills;
    }
    // Ad unit ids are build secrets: trace lines name the kind only.
    Trace::Emit(TraceChannel::Ads, [&] {
        return std::string(AdKindWord(kind)) + (retry ? " retry " : " load ") +
               (answer.filled ? "filled" : "failed: " + answer.error.message);
    });
    return answer;
}

// Only failures are counted here. A successful show enters the report through Impression.
bool AdSimulation::ShowFails(AdKind kind) {
    if (!Roll(UnitOf(_settings, kind).showFailureRate)) return false;
    ++_report.Of(kind).showFailures;
    return true;
}

double AdSimulation::Impression(AdKind kind) {
    AdKindCounts& counts = _report.Of(kind);
    ++counts.shows;
    const double revenue = UnitOf(_settings, kind).revenuePerImpression;
    counts.revenue += revenue;
    Trace::Emit(TraceChannel::Ads,
                [&] { return std::string(AdKindWord(kind)) + " impression $" + ToText(revenue); });
    return revenue;
}

// Strips are identified by ad unit id. Showing one again replaces its data but keeps its place in
// the order, and hiding one that is not listed does nothing.
void AdSimulation::SetBannerVisible(const BannerStrip& banner, bool visible) {
    auto it = std::find_if(_banners.begin(), _banners.end(),
                           [&](const BannerStrip& b) { return b.adUnitId == banner.adUnitId; });
    if (!visible) {
        if (it != _banners.end()) _banners.erase(it);
    } else if (it != _banners.end()) {
        *it = banner;
    } else {
        _banners.push_back(banner);
    }
}

bool AdSimulation::Present(FullscreenAd ad, std::function<void()> onReward,
                           std::function<void()> onClosed) {
    // A refusal leaves the current ad and its callbacks alone, and neither of the new callbacks is
    // run.
    if (_showing) return false;
    ad.elapsed = 0.0f;
    ad.rewardGranted = false;
    if (ad.kind == AdKind::Rewarded) {
        ad.length = _settings.rewardedLengthSeconds;
        // The roll is made even when the automatic viewer is off, so that switch does not alter
        // the sequence of draws. With a length of 15 seconds, a viewer who does not watch to the
        // end closes at 7.5.
        const bool watches = Roll(_settings.rewardedWatchRate);
        _viewerClosesAt = watches ? ad.length : ad.length * 0.5f;
    } else {
        ad.length = 0.0f;
        _viewerClosesAt = _settings.interstitialViewSeconds;
    }
    Trace::Emit(TraceChannel::Ads, [&] { return "show " + std::string(AdKindWord(ad.kind)); });
    _showing = std::move(ad);
    _onReward = std::move(onReward);
    _onClosed = std::move(onClosed);
    return true;
}

void AdSimulation::AgeScreen(float realSeconds) {
    if (!_showing) return;
    _showing->elapsed += std::max(0.0f, realSeconds);
    // The small tolerance makes up for rounding in the summed frame times, which could otherwise
    // delay the reward by a frame.
    if (_showing->kind == AdKind::Rewarded && !_showing->rewardGranted &&
        _showing->elapsed + 1e-6f >= _showing->length) {
        // Set before the callback runs, so a Close() made from inside it is not counted as early.
        _showing->rewardGranted = true;
        ++_report.Of(AdKind::Rewarded).rewards;
        Trace::Emit(TraceChannel::Ads, [&] {
            return Format("rewarded reward {0} {1}", _settings.rewardAmount, _settings.rewardLabel);
        });
        // A copy is called because the callback may close the ad, and Close() clears _onReward
        // while it would still be running.
        if (auto reward = _onReward) reward();
    }
    // _showing is tested again because the reward callback may have closed the ad. For a fully
    // watched rewarded ad the closing time equals its length, so reward and close happen in the
    // same step, in that order.
    if (_showing && _automaticViewer && _showing->elapsed + 1e-6f >= _viewerClosesAt) Close();
}

void AdSimulation::Close() {
    if (!_showing) return;
    const bool early = _showing->kind == AdKind::Rewarded && !_showing->rewardGranted;
    if (early) ++_report.Of(AdKind::Rewarded).closedEarly;
    Trace::Emit(TraceChannel::Ads, [&] {
        return Format("close {0} after {1:F2}s{2}", AdKindWord(_showing->kind), _showing->elapsed,
                      early ? " (early, no reward)" : "");
    });
    // The screen and both callbacks are cleared before `closed` runs, so it can call Present for
    // another ad without being refused or having its new callbacks wiped. The trace above reads
    // the ad and so has to come before the reset.
    _showing.reset();
    _onReward = nullptr;
    auto closed = std::move(_onClosed);
    _onClosed = nullptr;
    if (closed) closed();
}

}  // namespace engine
