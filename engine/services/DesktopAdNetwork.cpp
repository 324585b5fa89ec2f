// Wobble engine — the direct ad-network service on a desktop: the shared simulated network.
#include "engine/services/DesktopAdNetwork.h"

#include <string>

namespace engine {

namespace {

// Hands out banner and interstitial objects that act on one shared AdSimulation and report back
// through their own events. The service delays a request by the configured latency, and an
// interstitial object is created only once its load has filled. Each object, and the service
// itself, holds a shared flag that turns false at its end. Delayed lambdas keep a weak pointer to
// that flag and test it before touching `this`, so an answer that comes too late does nothing.
class SimulatedBanner final : public AdNetworkBanner {
public:
    SimulatedBanner(AdSimulation& sim, std::string adUnitId, BannerPosition position)
        : _sim(sim), _token(std::make_shared<bool>(true)) {
        _strip.adUnitId = std::move(adUnitId);
        _strip.position = position;
    }
    ~SimulatedBanner() override { Destroy(); }

    void LoadAd() override {
        // A destroyed banner stays destroyed: loading or showing it again has no effect.
        if (!*_token) return;
        // Weak, so a waiting answer doesn't keep the flag alive; the lock fails once the banner
        // object is gone.
        std::weak_ptr<bool> token = _token;
        _sim.After(_sim.Settings().banner.loadLatency, [this, token] {
            const auto alive = token.lock();
            if (!alive || !*alive) return;
            const auto answer = _sim.AnswerLoad(AdKind::Banner, _lastFailed);
            _lastFailed = !answer.filled;
            if (!answer.filled) {
                OnBannerAdLoadFailed.Raise(answer.error);
                return;
            }
            _strip.networkName = _sim.Settings().networkName;
            if (_visible) _sim.SetBannerVisible(_strip, true);
            OnBannerAdLoaded.Raise();
            // Checked again after the event, because a handler may have hidden the banner; then no
            // impression is counted. Unlike the mediation service, each fill of a visible banner
            // counts directly, and no refresh is scheduled.
            if (_visible) {
                _sim.Impression(AdKind::Banner);
                OnAdImpressionRecorded.Raise();
            }
        });
    }
    void Show() override {
        if (!*_token) return;
        _visible = true;
        _sim.SetBannerVisible(_strip, true);
    }
    void Hide() override {
        _visible = false;
        _sim.SetBannerVisible(_strip, false);
    }
    void Destroy() override {
        // Destroy can be called by hand and runs again from the destructor; only the first call
        // takes the strip off the screen.
        if (!*_token) return;
        Hide();
        *_token = false;
    }

private:
    AdSimulation& _sim;
    AdSimulation::BannerStrip _strip;
    std::shared_ptr<bool> _token;  ///< false once destroyed; pending answers check it
    bool _visible = true;          // the network shows a banner as soon as it has one
    bool _lastFailed = false;
};

class SimulatedInterstitial final : public AdNetworkInterstitial {
public:
    SimulatedInterstitial(AdSimulation& sim, std::string adUnitId)
        : _sim(sim), _adUnitId(std::move(adUnitId)), _token(std::make_shared<bool>(true)) {}
    ~SimulatedInterstitial() override { *_token = false; }

    bool CanShowAd() const override { return *_token && !_used; }
    void Show() override {
        if (!CanShowAd()) return;
        // Set before the outcome is known, so one object gets one attempt: after a failed show
        // CanShowAd is false and a new ad must be loaded.
        _used = true;
        std::weak_ptr<bool> token = _token;
        if (_sim.ShowFails(AdKind::Interstitial) || _sim.Showing() != nullptr) {
            // The failure is queued like the success events, so Show returns before a handler
            // runs.
            _sim.After(0.0f, [this, token] {
                if (auto alive = token.lock(); alive && *alive)
                    OnAdFullScreenContentFailed.Raise(AdError{-4205, "The ad failed to display"});
            });
            return;
        }
        AdSimulation::FullscreenAd ad;
        ad.kind = AdKind::Interstitial;
        ad.adUnitId = _adUnitId;
        ad.networkName = _sim.Settings().networkName;
        // The empty second argument is the reward callback, which an interstitial doesn't have.
        _sim.Present(std::move(ad), {}, [this, token] {
            if (auto alive = token.lock(); alive && *alive) OnAdFullScreenContentClosed.Raise();
        });
        // Opened is raised first, then the impression is counted and reported, all after Show has
        // returned.
        _sim.After(0.0f, [this, token] {
            auto alive = token.lock();
            if (!alive || !*alive) return;
            OnAdFullScreenContentOpened.Raise();
            _sim.Impression(AdKind::Interstitial);
            OnAdImpressionRecorded.Raise();
        });
    }
    void Destroy() override { *_token = false; }

private:
    AdSimulation& _sim;
    std::string _adUnitId;
    std::shared_ptr<bool> _token;
    bool _used = false;
};

}  // namespace

void DesktopAdNetwork::Initialize(std::function<void()> onComplete) {
    std::weak_ptr<bool> alive = _alive;
    _sim.After(_sim.Settings().initLatency, [alive, onComplete = std::move(onComplete)] {
        // If the service is gone by then, `onComplete` is never called. An empty callback is
        // accepted.
        if (auto a = alive.lock(); a && *a && onComplete) onComplete();
    });
}

std::unique_ptr<AdNetworkBanner> DesktopAdNetwork::CreateBanner(std::string_view adUnitId,
                                                                BannerPosition position) {
    return std::make_unique<SimulatedBanner>(_sim, std::string(adUnitId), position);
}

void DesktopAdNetwork::LoadInterstitial(std::string_view adUnitId, LoadCallback onLoaded) {
    std::weak_ptr<bool> alive = _alive;
    const std::string id(adUnitId);
    _sim.After(_sim.Settings().interstitial.loadLatency,
               [this, alive, id, onLoaded = std::move(onLoaded)] {
                   auto a = alive.lock();
                   if (!a || !*a) return;
                   // No earlier result is kept per ad unit here, so the previous-failure argument
                   // is always false.
                   const auto answer = _sim.AnswerLoad(AdKind::Interstitial, false);
                   if (!answer.filled) {
                       // The error lives in this local answer, so the pointer is good only during
                       // the callback; a receiver that needs it later must copy it.
                       onLoaded(nullptr, &answer.error);
                       return;
                   }
                   // Ownership of the ad passes to the callback, with a null error marking
                   // success.
                   onLoaded(std::make_unique<SimulatedInterstitial>(_sim, id), nullptr);
               });
}

}  // namespace engine
