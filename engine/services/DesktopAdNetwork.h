// Wobble engine — the direct ad-network service on a desktop: the shared simulated network.
#pragma once

#include <memory>

#include "engine/services/AdNetwork.h"
#include "engine/services/AdSimulation.h"

namespace engine {

/// Banners and interstitials of the simulated network, answered by the same rates, latencies
/// and screen as the desktop mediation service. The objects it hands out may outlive it only
/// until the host tears the services down, after the engine.
class DesktopAdNetwork final : public AdNetwork {
public:
    explicit DesktopAdNetwork(AdSimulation& simulation) : _sim(simulation) {}
    ~DesktopAdNetwork() override { *_alive = false; }
    DesktopAdNetwork(const DesktopAdNetwork&) = delete;
    DesktopAdNetwork& operator=(const DesktopAdNetwork&) = delete;

    void Initialize(std::function<void()> onComplete) override;
    std::unique_ptr<AdNetworkBanner> CreateBanner(std::string_view adUnitId,
                                                  BannerPosition position) override;
    void LoadInterstitial(std::string_view adUnitId, LoadCallback onLoaded) override;

private:
    AdSimulation& _sim;
    /// Set while this service lives; the objects' delayed answers check it.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace engine
