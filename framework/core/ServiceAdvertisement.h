// Wobble framework — the advertising service: a single-instance component whose operations do
// nothing; the game's real ad managers stand beside it.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"
#include "framework/core/Singleton.h"
#include "framework/core/netBanner.h"
#include "framework/core/netInter.h"
#include "framework/core/netReward.h"

namespace tz::vesk::framework::core {

class ServiceAdvertisement : public Singleton<ServiceAdvertisement> {
public:
    engine::Ref<::netBanner> netBanner;
    engine::Ref<::netInter> netInter;
    engine::Ref<::netReward> netReward;

    void ShowInter() {}
    void RemoveBanner() {}
    void RequestBannerIfAllowed() {}

    static void Reflect(engine::TypeBuilder<ServiceAdvertisement>& type);

protected:
    /// Asks for the instance, which finds this one when it is alone, and initialises it.
    void OnCreate() override;
};

}  // namespace tz::vesk::framework::core
