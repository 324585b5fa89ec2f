// Wobble engine — an ad-mediation service for tests: records calls, answers from a script.
#include "engine/services/TestAdMediation.h"

#include <algorithm>

namespace engine {

// Plays the ad SDK's side of the conversation under a test's control. Loads queued by the header's
// load calls sit in `_pending` until this method pairs each with an answer, updates the `_ready`
// set and raises the matching event synchronously, so handlers run inside the test's own call. The
// other raising helpers report what follows a show, which itself raises nothing. The counting
// methods at the end only read the call log and the handler lists.
int TestAdMediation::Deliver() {
    int answered = 0;
    std::deque<std::pair<AdKind, std::string>> waiting;
    // Handlers may load again while this runs; those loads wait for the next Deliver.
    auto pending = std::move(_pending);
    _pending.clear();
    for (auto& [kind, unit] : pending) {
        auto& script = _script[Index(kind)];
        std::optional<LoadAnswer> answer;
        // The script is read afresh for each load, and each kind uses up its own. With one
        // scripted failure and a filling default, two pending interstitials give one failure, then
        // one fill.
        if (!script.empty()) {
            answer = script.front();
            script.pop_front();
        } else {
            answer = _default[Index(kind)];
        }
        if (!answer) {
            waiting.emplace_back(kind, unit);
            continue;
        }
        ++answered;
        if (answer->filled) {
            // Readiness is set before the event goes out, so a handler that checks or shows the ad
            // at once finds it ready.
            SetReady(kind, unit, true);
            EventsOf(kind).OnAdLoaded.Raise(unit, Info(unit));
        } else {
            EventsOf(kind).OnAdLoadFailed.Raise(unit, AdError{204, answer->error});
        }
    }
    // Unanswered loads go back ahead of those that handlers queued during the loop, which keeps
    // `_pending` oldest first.
    waiting.insert(waiting.end(), _pending.begin(), _pending.end());
    _pending = std::move(waiting);
    return answered;
}

AdSdkConfiguration TestAdMediation::DefaultReport() {
    AdSdkConfiguration report;
    report.isSuccessfullyInitialized = true;
    report.sdkVersion = "test";
    report.countryCode = "US";
    report.appTrackingStatus = "Unavailable";
    return report;
}

void TestAdMediation::CompleteInitialization(AdSdkConfiguration report) {
    // Set before raising, so handlers that ask IsInitialized already see true.
    _initialized = true;
    OnSdkInitialized.Raise(report);
}

void TestAdMediation::SetReady(AdKind kind, std::string_view adUnitId, bool ready) {
    const std::pair<int, std::string> key(Index(kind), std::string(adUnitId));
    if (ready)
        _ready.insert(key);
    else
        _ready.erase(key);
}

bool TestAdMediation::IsReady(AdKind kind, std::string_view adUnitId) const {
    return _ready.contains({Index(kind), std::string(adUnitId)});
}

void TestAdMediation::RaiseHidden(AdKind kind, std::string_view adUnitId) {
    EventsOf(kind).OnAdHidden.Raise(std::string(adUnitId), Info(adUnitId));
}

void TestAdMediation::RaiseDisplayFailed(AdKind kind, std::string_view adUnitId,
                                         std::string message) {
    // Cleared first, so a handler that checks readiness sees the ad as gone even when the test
    // never called a show.
    SetReady(kind, adUnitId, false);
    EventsOf(kind).OnAdDisplayFailed.Raise(std::string(adUnitId), AdError{-1, std::move(message)},
                                           Info(adUnitId));
}

void TestAdMediation::RaiseReward(std::string_view adUnitId, AdReward reward) {
    Rewarded.OnAdReceivedReward.Raise(std::string(adUnitId), reward, Info(adUnitId));
}

int TestAdMediation::CallCount(std::string_view operation) const {
    return static_cast<int>(std::count_if(_calls.begin(), _calls.end(),
                                          [&](const Call& c) { return c.operation == operation; }));
}

std::vector<double> TestAdMediation::CallTimes(std::string_view operation) const {
    std::vector<double> times;
    for (const Call& c : _calls)
        if (c.operation == operation) times.push_back(c.time);
    return times;
}

std::size_t TestAdMediation::HandlerCount() const {
    // Events are summed by hand: one added to the SDK's event structs must be added here too, or
    // its handlers go uncounted.
    std::size_t n = OnSdkInitialized.Count();
    n += Banner.OnAdLoaded.Count() + Banner.OnAdLoadFailed.Count() + Banner.OnAdClicked.Count() +
         Banner.OnAdRevenuePaid.Count() + Banner.OnAdExpanded.Count() +
         Banner.OnAdCollapsed.Count();
    for (const FullscreenAdEvents* e :
         {&Interstitial, static_cast<const FullscreenAdEvents*>(&Rewarded)})
        n += e->OnAdLoaded.Count() + e->OnAdLoadFailed.Count() + e->OnAdDisplayed.Count() +
             e->OnAdClicked.Count() + e->OnAdHidden.Count() + e->OnAdDisplayFailed.Count() +
             e->OnAdRevenuePaid.Count();
    return n + Rewarded.OnAdReceivedReward.Count();
}

}  // namespace engine
